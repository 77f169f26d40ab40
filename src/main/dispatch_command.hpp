#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora::config {
class AssetScope;
}

namespace velmora::main {

// One page call as the shell hands it over.
struct CommandRequest {
    std::string name;
    std::variant<nlohmann::json, std::vector<std::uint8_t>> arguments; // JSON, or a byte payload
};

// The one answer to a call: resolve with a JSON text, or reject with a JSON value (here always a
// JSON string, already written as JSON text).
struct CommandAnswer {
    enum class Kind { resolve, reject } kind;
    std::string json;
};

// Runs one of the three commands. nullopt means not handled: the shell answers with its own
// not-found rejection. Listed pathnames are admitted to scope so the page may preview them.
std::optional<CommandAnswer> dispatch_command(const CommandRequest& request, config::AssetScope& scope);

} // namespace velmora::main
