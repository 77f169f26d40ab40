#pragma once

#include "platform/shell/command_hook.hpp"

#include <optional>

namespace velmora::config {
class AssetScope;
}

namespace velmora::main {

// The shell's request and answer: the bridge is the shell's command hook.
using CommandRequest = shell::CommandRequest;
using CommandAnswer = shell::CommandAnswer;

// Runs one of the three commands. nullopt means not handled: the shell answers with its own
// not-found rejection. Listed pathnames are admitted to scope so the page may preview them.
std::optional<CommandAnswer> dispatch_command(const CommandRequest& request, config::AssetScope& scope);

} // namespace velmora::main
