#pragma once

#include "config/app_context.hpp"
#include "platform/shell/application.hpp"

namespace velmora::main {

// What the shell reads from the context: the window, the identity, the served front end, the
// preview scope and the permission check. The context must outlive the shell.
shell::ShellConfig make_shell_config(config::AppContext& context);

} // namespace velmora::main
