#pragma once

#include "config/app_context.hpp"
#include "main/context_thread.hpp"
#include "platform/shell/application.hpp"
#include "platform/shell/program_facilities.hpp"

#include <pthread.h>

#include <functional>
#include <string>
#include <string_view>

namespace velmora::main {

// What start-up takes from outside itself. The shipped program gets the members as they stand
// here; a test build reads switches from the environment that let the tests reach each start-up
// failure, observe the page's calls, stand in for native dialogs and close the window on their
// own (test_hooks.cpp lists them).
struct StartupWiring {
    shell::AddressOpener open_address = shell::open_with_default_handler;
    shell::Chooser choose = shell::show_native_chooser;
    shell::MessageBox show_message = shell::show_message_box;
    std::function<Result<config::AppContext>()> build_context = config::build_app_context;
    ThreadStarter start_thread = pthread_create;
    // Applied to the shell's settings once they are made from the context.
    std::function<void(shell::ShellConfig&)> adjust_shell = [](shell::ShellConfig&) {};
};

// Called first thing at start-up.
StartupWiring startup_wiring();

// Test builds only, below: the stand-ins that the switches put in place.

// A chooser that answers `folder` without showing anything; an empty folder is a cancel.
shell::Chooser answering_chooser(std::string folder);

// One line of the message log: {"title","message","kind","okLabel"}, null for what the page left out.
std::string message_log_line(const shell::MessageRequest& request);

// A message box that appends its line to `file` and is closed at once.
shell::MessageBox logging_message_box(std::string file);

inline constexpr std::string_view context_fault_text = "test fault: the context cannot be built";
inline constexpr std::string_view window_fault_url = "https://example.invalid/index.html";

} // namespace velmora::main
