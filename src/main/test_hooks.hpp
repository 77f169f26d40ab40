#pragma once

// Test builds only: switches read from the environment that let the tests reach each start-up
// failure, observe the page's calls and close the window on their own. The shipped program has
// none of this.
#ifdef VELMORA_TEST_BUILD

#include <optional>
#include <string>

namespace velmora::main {

enum class StartupFault { none, context_thread, context, window };

struct TestHooks {
    StartupFault fault = StartupFault::none;
    bool close_after_load = false;        // VELMORA_TEST_CLOSE_AFTER_LOAD=1
    bool report_first_call = false;       // VELMORA_TEST_REPORT_FIRST_CALL=1
    std::optional<std::string> open_log;  // VELMORA_TEST_OPEN_LOG=<file>: addresses instead of a browser
};

// VELMORA_TEST_FAULT: context-thread, context or window.
TestHooks read_test_hooks();

inline constexpr std::string_view context_fault_text = "test fault: the context cannot be built";
inline constexpr std::string_view window_fault_url = "https://example.invalid/index.html";

} // namespace velmora::main

#endif
