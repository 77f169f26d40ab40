#pragma once

#include "common/try.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::shell {

// Checked reads of a facility command's argument object; the error names the key and the command.
Result<std::string> string_arg(const nlohmann::json& args, std::string_view key, std::string_view command);
Result<std::optional<std::string>> optional_string_arg(const nlohmann::json& args, std::string_view key,
                                                       std::string_view command);
Result<std::uint64_t> unsigned_arg(const nlohmann::json& args, std::string_view key, std::string_view command);

} // namespace velmora::shell
