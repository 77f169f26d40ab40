#include "main/startup.hpp"

#include "config/app_context.hpp"
#include "config/permission_gate.hpp"
#include "main/context_thread.hpp"
#include "main/dispatch_command.hpp"
#include "main/fatal.hpp"
#include "main/shell_config.hpp"
#include "main/test_hooks.hpp"
#include "platform/shell/program_facilities.hpp"

#include <cstdio>

namespace velmora::main {

namespace {

constexpr std::string_view main_thread_name = "main";
constexpr std::string_view context_failed_text = "the generated application context failed during creation";
constexpr std::string_view cannot_run_text = "Failed to run the application: ";

} // namespace

int run_program()
{
    // The main thread goes by "main" in the program's own reports only. On Linux the main
    // thread's system name is the process name, and renaming it would show the program as
    // "main" in ps, top and the desktop's system monitor.
    auto wiring = startup_wiring();

    auto builder = shell::AppBuilder::create();
    if (!builder) {
        report_fatal(main_thread_name, builder.error());
        return fatal_exit_code;
    }
    builder->register_facility(shell::shell_facility(config::validate_shell_open, std::move(wiring.open_address)));
    builder->register_facility(shell::dialog_facility(std::move(wiring.choose), std::move(wiring.show_message)));

    // The hook reaches the context through this pointer: the bridge is installed before the
    // context exists, as the page cannot call before the window is made.
    config::AppContext* context = nullptr;
    builder->set_command_hook([&context](const CommandRequest& request) { return dispatch_command(request, context->asset_scope); });

    auto outcome = build_context_on_thread(std::move(wiring.build_context), std::move(wiring.start_thread));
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
    wiring.adjust_shell(shell_config);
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
