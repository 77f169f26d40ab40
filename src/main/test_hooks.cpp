#include "main/test_hooks.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

namespace velmora::main {

namespace {

// An unset variable reads as empty, so callers cannot tell unset from set but empty.
std::string_view env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Unlike env, keeps unset apart from set but empty, which the folder switch needs, since empty
// there means a cancelled chooser.
std::optional<std::string> env_if_set(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

nlohmann::ordered_json text_or_null(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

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
TestHooks read_test_hooks()
{
    TestHooks hooks;
    // Any value other than the three names, including no value, leaves no fault.
    auto fault = env("VELMORA_TEST_FAULT");
    if (fault == "context-thread")
        hooks.fault = StartupFault::context_thread;
    else if (fault == "context")
        hooks.fault = StartupFault::context;
    else if (fault == "window")
        hooks.fault = StartupFault::window;
    hooks.close_after_load = env("VELMORA_TEST_CLOSE_AFTER_LOAD") == "1";
    hooks.report_first_call = env("VELMORA_TEST_REPORT_FIRST_CALL") == "1";
    // An empty log path counts as unset.
    if (auto log = env("VELMORA_TEST_OPEN_LOG"); !log.empty())
        hooks.open_log = std::string(log);
    hooks.chosen_folder = env_if_set("VELMORA_TEST_FOLDER");
    if (auto log = env("VELMORA_TEST_MESSAGE_LOG"); !log.empty())
        hooks.message_log = std::string(log);
    return hooks;
}

shell::AddressOpener logging_opener(std::string file)
{
    // The file is opened and closed for each address, which is appended as one line, and the call
    // always resolves with null as if the address had been opened.
    return [file = std::move(file)](const std::string& address, shell::Reply reply) {
        std::ofstream(file, std::ios::app) << address << '\n';
        reply.resolve("null");
    };
}

// Test builds allow WebDriver sessions and can close the window or report the page's first call.
std::function<void(shell::ShellConfig&)> shell_adjustment(const TestHooks& hooks)
{
    // Timing starts when the wiring is made, first thing at start-up, so the reported time covers
    // building the context and the window.
    auto started = std::chrono::steady_clock::now();
    return [hooks, started](shell::ShellConfig& config) {
        config.allow_automation = true;
        config.close_after_load = hooks.close_after_load;
        // The window fault points every window at a URL under the reserved .invalid domain, which
        // never resolves.
        if (hooks.fault == StartupFault::window)
            for (auto& window : config.windows)
                window.url = std::string(window_fault_url);
        if (!hooks.report_first_call)
            return;
        // Module scripts have run by DOMContentLoaded; the page's own first call may come sooner.
        config.test_start_script = R"(document.addEventListener("DOMContentLoaded", () => )"
                                   R"(window.__VELMORA_IPC__.invoke("plugin:app|version"), true);)";
        // Prints the milliseconds since the wiring was made, once the shell reports the page's
        // first call.
        config.on_first_call = [started] {
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            std::fprintf(stderr, "velmora: first page call after %lld ms\n", static_cast<long long>(elapsed.count()));
        };
    };
}

} // namespace

StartupWiring startup_wiring()
{
    auto hooks = read_test_hooks();
    StartupWiring wiring;
    if (hooks.open_log)
        wiring.open_address = logging_opener(*hooks.open_log);
    if (hooks.chosen_folder)
        wiring.choose = answering_chooser(*hooks.chosen_folder);
    if (hooks.message_log)
        wiring.show_message = logging_message_box(*hooks.message_log);
    if (hooks.fault == StartupFault::context)
        wiring.build_context = [] -> Result<config::AppContext> { return fail(std::string(context_fault_text)); };
    if (hooks.fault == StartupFault::context_thread)
        wiring.start_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; };
    wiring.adjust_shell = shell_adjustment(hooks);
    return wiring;
}

shell::Chooser answering_chooser(std::string folder)
{
    return [folder = std::move(folder)](shell::CallContext&, const shell::ChooserRequest& request, shell::Reply reply) {
        // An empty folder resolves with null, the chooser's cancel; otherwise the one folder is
        // shaped by whether the page asked for several.
        if (folder.empty())
            reply.resolve("null");
        else
            reply.resolve(shell::chooser_answer({folder}, request.multiple));
    };
}

std::string message_log_line(const shell::MessageRequest& request)
{
    nlohmann::ordered_json line = {
        {"title", text_or_null(request.title)},
        {"message", request.message},
        {"kind", text_or_null(request.kind)},
        {"okLabel", text_or_null(request.ok_label)},
    };
    // Compact output on one line; invalid UTF-8 in the page's texts is replaced rather than making
    // the dump throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

shell::MessageBox logging_message_box(std::string file)
{
    return [file = std::move(file)](shell::CallContext&, const shell::MessageRequest& request, shell::Reply reply) {
        // Written and closed before the call answers, so whoever sees the page go on finds the line.
        std::ofstream(file, std::ios::app) << message_log_line(request) << '\n';
        reply.resolve("null");
    };
}

} // namespace velmora::main
