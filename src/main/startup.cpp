#include "main/startup.hpp"

#include "config/app_context.hpp"
#include "config/permission_gate.hpp"
#include "main/context_thread.hpp"
#include "main/dispatch_command.hpp"
#include "main/fatal.hpp"
#include "main/shell_config.hpp"
#include "main/test_hooks.hpp"
#include "platform/shell/program_facilities.hpp"

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace velmora::main {

namespace {

constexpr std::string_view main_thread_name = "main";
constexpr std::string_view context_failed_text = "the generated application context failed during creation";
constexpr std::string_view cannot_run_text = "Failed to run the application: ";

shell::AddressOpener address_opener([[maybe_unused]] const std::optional<std::string>& log)
{
#ifdef VELMORA_TEST_BUILD
    if (log)
        return [path = *log](const std::string& address, shell::Reply reply) {
            std::ofstream(path, std::ios::app) << address << '\n';
            reply.resolve("null");
        };
#endif
    return shell::open_with_default_handler;
}

#ifdef VELMORA_TEST_BUILD
shell::Facility dialog_facility(const TestHooks& hooks)
{
    shell::Chooser choose = shell::show_native_chooser;
    shell::MessageBox show = shell::show_message_box;
    if (hooks.chosen_folder)
        choose = answering_chooser(*hooks.chosen_folder);
    if (hooks.message_log)
        show = logging_message_box(*hooks.message_log);
    return shell::dialog_facility(std::move(choose), std::move(show));
}
#endif

} // namespace

int run_program()
{
#ifdef VELMORA_TEST_BUILD
    auto started = std::chrono::steady_clock::now();
    auto hooks = read_test_hooks();
#endif
    // The main thread goes by "main" in the program's own reports only. On Linux the main
    // thread's system name is the process name, and renaming it would show the program as
    // "main" in ps, top and the desktop's system monitor.

    auto builder = shell::AppBuilder::create();
    if (!builder) {
        report_fatal(main_thread_name, builder.error());
        return fatal_exit_code;
    }
    std::optional<std::string> open_log;
#ifdef VELMORA_TEST_BUILD
    open_log = hooks.open_log;
#endif
    builder->register_facility(shell::shell_facility(config::validate_shell_open, address_opener(open_log)));
#ifdef VELMORA_TEST_BUILD
    builder->register_facility(dialog_facility(hooks));
#else
    builder->register_facility(shell::dialog_facility());
#endif

    // The hook reaches the context through this pointer: the bridge is installed before the
    // context exists, as the page cannot call before the window is made.
    config::AppContext* context = nullptr;
    builder->set_command_hook([&context](const CommandRequest& request) { return dispatch_command(request, context->asset_scope); });

    auto build = config::build_app_context;
    ThreadStarter start_thread = pthread_create;
#ifdef VELMORA_TEST_BUILD
    if (hooks.fault == StartupFault::context)
        build = [] -> Result<config::AppContext> { return fail(std::string(context_fault_text)); };
    if (hooks.fault == StartupFault::context_thread)
        start_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; };
#endif
    auto outcome = build_context_on_thread(build, start_thread);
    if (auto* not_started = std::get_if<ThreadNotStarted>(&outcome)) {
        report_fatal(main_thread_name, not_started->message);
        return fatal_exit_code;
    }
    if (std::holds_alternative<ContextFailed>(outcome)) {
        std::fprintf(stderr, "%s\n", std::string(context_failed_text).c_str());
        return fatal_exit_code;
    }
    auto& built = std::get<config::AppContext>(outcome);
    context = &built;

    auto shell_config = make_shell_config(built);
#ifdef VELMORA_TEST_BUILD
    shell_config.allow_automation = true;
    shell_config.close_after_load = hooks.close_after_load;
    if (hooks.fault == StartupFault::window)
        for (auto& window : shell_config.windows)
            window.url = std::string(window_fault_url);
    if (hooks.report_first_call) {
        // Module scripts have run by DOMContentLoaded; the page's own first call may come sooner.
        shell_config.test_start_script = R"(document.addEventListener("DOMContentLoaded", () => )"
                                         R"(window.__VELMORA_IPC__.invoke("plugin:app|version"), true);)";
        shell_config.on_first_call = [started] {
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            std::fprintf(stderr, "velmora: first page call after %lld ms\n", static_cast<long long>(elapsed.count()));
        };
    }
#endif
    auto application = std::move(*builder).build(std::move(shell_config));
    if (!application) {
        report_fatal(main_thread_name, std::string(cannot_run_text) + application.error());
        return fatal_exit_code;
    }
    auto exit_code = (*application)->run();
    if (!exit_code) {
        report_fatal(main_thread_name, exit_code.error());
        return fatal_exit_code;
    }
    return *exit_code;
}

} // namespace velmora::main
