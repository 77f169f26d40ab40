#include "main/test_hooks.hpp"

#include <cstdlib>
#include <string_view>

namespace velmora::main {

namespace {

std::string_view env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

TestHooks read_test_hooks()
{
    TestHooks hooks;
    auto fault = env("VELMORA_TEST_FAULT");
    if (fault == "context-thread")
        hooks.fault = StartupFault::context_thread;
    else if (fault == "context")
        hooks.fault = StartupFault::context;
    else if (fault == "window")
        hooks.fault = StartupFault::window;
    hooks.close_after_load = env("VELMORA_TEST_CLOSE_AFTER_LOAD") == "1";
    hooks.report_first_call = env("VELMORA_TEST_REPORT_FIRST_CALL") == "1";
    if (auto log = env("VELMORA_TEST_OPEN_LOG"); !log.empty())
        hooks.open_log = std::string(log);
    return hooks;
}

} // namespace velmora::main
