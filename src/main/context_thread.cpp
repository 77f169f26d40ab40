/*
 * Runs a context builder on a pthread with a fixed large stack, joins it, and turns the outcome
 * into one of three variant cases. The job lives on the caller's stack and reaches the thread
 * through a void pointer. That stays valid because the caller joins before it returns.
 */
#include "main/context_thread.hpp"

#include "main/fatal.hpp"
#include "platform/os_error.hpp"

#include <pthread.h>

#include <optional>

namespace velmora::main {

namespace {

struct ContextJob {
    std::function<Result<config::AppContext>()> build;
    std::optional<Result<config::AppContext>> result;
};

void* run_job(void* data)
{
    auto& job = *static_cast<ContextJob*>(data);
    pthread_setname_np(pthread_self(), std::string(context_thread_name).c_str());
    job.result = job.build();
    // A failed build is reported from the worker itself, under the thread's name, so ContextFailed
    // carries no text.
    if (!*job.result)
        report_fatal(context_thread_name, job.result->error());
    return nullptr;
}

} // namespace

ContextOutcome build_context_on_thread(std::function<Result<config::AppContext>()> build, ThreadStarter start_thread)
{
    ContextJob job {std::move(build), std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int code = pthread_attr_setstacksize(&attributes, context_stack_size);
    pthread_t thread {};
    if (code == 0)
        code = start_thread(&thread, &attributes, run_job, &job);
    pthread_attr_destroy(&attributes);
    // Either the stack size or the start was refused, and code holds that error for the message.
    if (code != 0)
        return ThreadNotStarted {std::string(thread_failure_text) + ": " + platform::os_error_text(code)};
    pthread_join(thread, nullptr);
    if (!job.result || !*job.result)
        return ContextFailed {};
    return std::move(**job.result);
}

} // namespace velmora::main
