#pragma once

#include "common/try.hpp"
#include "files_api/rename_files.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::main {

using Arguments = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// Where a command's single argument sits in the page's call.
struct ArgumentKey {
    std::string_view command;
    std::string_view key;
};

// How a JSON value that did not fit is named in a decoding reason: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"a\"", "sequence", "map".
std::string found_text(const nlohmann::json& value);

// A double in its shortest round-trip digits, always with a decimal point or an exponent.
std::string float_text(double value);

// Each decoder gives views into arguments, or the reason it could not decode them.
Result<std::string_view> decode_string_argument(const Arguments& arguments, ArgumentKey where);
Result<std::vector<std::string_view>> decode_string_list_argument(const Arguments& arguments, ArgumentKey where);
Result<std::vector<files_api::PathData>> decode_path_data_argument(const Arguments& arguments, ArgumentKey where);

} // namespace velmora::main
