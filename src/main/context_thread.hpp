#pragma once

#include "config/app_context.hpp"

#include <functional>
#include <string>
#include <variant>

namespace velmora::main {

inline constexpr std::size_t context_stack_size = 8 * 1024 * 1024;
inline constexpr std::string_view context_thread_name = "app-context";
inline constexpr std::string_view thread_failure_text = "unable to create thread with 8MiB stack";

// Why the context did not come back: its thread never started (with the report text), or the
// builder failed on it (it has written its own report there).
struct ThreadNotStarted {
    std::string message;
};
struct ContextFailed {};

using ContextOutcome = std::variant<config::AppContext, ThreadNotStarted, ContextFailed>;

// Runs build on a thread of its own with an 8 MiB stack and waits for it. start_thread stands
// in for pthread_create so a test build can make it fail.
using ThreadStarter = std::function<int(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>;
ContextOutcome build_context_on_thread(std::function<Result<config::AppContext>()> build, ThreadStarter start_thread);

} // namespace velmora::main
