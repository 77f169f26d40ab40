#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora::shell {

// One page call that is not addressed to a facility, as the shell hands it to the program.
struct CommandRequest {
    std::string name;
    std::variant<nlohmann::json, std::vector<std::uint8_t>> arguments; // JSON, or a byte payload
};

// The one answer to a call: resolve with a JSON text, or reject with a JSON value (already written
// as JSON text).
struct CommandAnswer {
    enum class Kind { resolve, reject } kind;
    std::string json;
};

// The program's side of the page's commands. nullopt means not handled: the shell answers with
// its own not-found rejection.
using CommandHook = std::function<std::optional<CommandAnswer>(const CommandRequest&)>;

} // namespace velmora::shell
