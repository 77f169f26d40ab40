#include "main/test_hooks.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace velmora::main {

namespace {

std::string_view env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::optional<std::string> env_if_set(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

nlohmann::ordered_json text_or_null(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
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
    hooks.chosen_folder = env_if_set("VELMORA_TEST_FOLDER");
    if (auto log = env("VELMORA_TEST_MESSAGE_LOG"); !log.empty())
        hooks.message_log = std::string(log);
    return hooks;
}

shell::Chooser answering_chooser(std::string folder)
{
    return [folder = std::move(folder)](shell::CallContext&, const shell::ChooserRequest& request, shell::Reply reply) {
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
