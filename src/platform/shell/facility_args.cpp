/*
 * Reads typed members from a command's argument object, returning an error whose text names the
 * key, the command and the reason, e.g. "invalid args `title` for command `open`: expected a
 * string".
 */
#include "platform/shell/facility_args.hpp"

namespace velmora::shell {

namespace {

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason)
{
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

const nlohmann::json* member(const nlohmann::json& args, std::string_view key)
{
    // Arguments that are not an object hold no keys, so every read reports the key as missing.
    if (!args.is_object())
        return nullptr;
    auto found = args.find(key);
    return found == args.end() ? nullptr : &*found;
}

} // namespace

Result<std::string> string_arg(const nlohmann::json& args, std::string_view key, std::string_view command)
{
    const auto* value = member(args, key);
    if (!value)
        return fail(invalid_args(key, command, "missing required key " + std::string(key)));
    if (!value->is_string())
        return fail(invalid_args(key, command, "expected a string"));
    return value->get<std::string>();
}

Result<std::optional<std::string>> optional_string_arg(const nlohmann::json& args, std::string_view key,
                                                       std::string_view command)
{
    const auto* value = member(args, key);
    // JSON null counts as absent, so {"title": null} gives an empty optional rather than an error.
    if (!value || value->is_null())
        return std::optional<std::string> {};
    if (!value->is_string())
        return fail(invalid_args(key, command, "expected a string"));
    return std::optional<std::string> {value->get<std::string>()};
}

Result<std::uint64_t> unsigned_arg(const nlohmann::json& args, std::string_view key, std::string_view command)
{
    const auto* value = member(args, key);
    if (!value)
        return fail(invalid_args(key, command, "missing required key " + std::string(key)));
    // Negative and fractional numbers fail here; nlohmann stores non-negative integers from parsed
    // text as unsigned.
    if (!value->is_number_unsigned())
        return fail(invalid_args(key, command, "expected an unsigned integer"));
    return value->get<std::uint64_t>();
}

} // namespace velmora::shell
