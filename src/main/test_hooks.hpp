#pragma once

// Test builds only: switches read from the environment that let the tests reach each start-up
// failure, observe the page's calls, stand in for native dialogs and close the window on their
// own. The shipped program has none of this.
#ifdef VELMORA_TEST_BUILD

#include "platform/shell/program_facilities.hpp"

#include <optional>
#include <string>

namespace velmora::main {

enum class StartupFault { none, context_thread, context, window };

struct TestHooks {
    StartupFault fault = StartupFault::none;
    bool close_after_load = false;        // VELMORA_TEST_CLOSE_AFTER_LOAD=1
    bool report_first_call = false;       // VELMORA_TEST_REPORT_FIRST_CALL=1
    std::optional<std::string> open_log;  // VELMORA_TEST_OPEN_LOG=<file>: addresses instead of a browser
    // VELMORA_TEST_FOLDER=<path>: the chooser answers the path at once; set but empty, it is cancelled.
    std::optional<std::string> chosen_folder;
    // VELMORA_TEST_MESSAGE_LOG=<file>: message boxes become JSON lines in the file and close at once.
    std::optional<std::string> message_log;
};

// VELMORA_TEST_FAULT: context-thread, context or window.
TestHooks read_test_hooks();

// A chooser that answers `folder` without showing anything; an empty folder is a cancel.
shell::Chooser answering_chooser(std::string folder);

// One line of the message log: {"title","message","kind","okLabel"}, null for what the page left out.
std::string message_log_line(const shell::MessageRequest& request);

// A message box that appends its line to `file` and is closed at once.
shell::MessageBox logging_message_box(std::string file);

inline constexpr std::string_view context_fault_text = "test fault: the context cannot be built";
inline constexpr std::string_view window_fault_url = "https://example.invalid/index.html";

} // namespace velmora::main

#endif
