/*
 * Decodes command arguments from a JSON value into string views and PathData batches, and builds
 * the error texts for values of the wrong shape. argument_value finds the keyed member, and
 * borrowed_string and decode_path_data check types element by element. found_text, with float_text
 * and debug_quoted, describes a value that did not fit. The views point into the JSON's own
 * strings, so the arguments must outlive every decoded result.
 */
#include "main/decode_args.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmora::main {

namespace {

using nlohmann::json;

std::string hex_escape(char32_t code)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(code));
    return buffer;
}

// Quotes text with quotation marks, backslashes and control characters (C0, DEL and C1)
// escaped by a backslash.
std::string debug_quoted(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\0':
            out += "\\0";
            continue;
        default:
            break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            out += hex_escape(byte);
            continue;
        }
        // U+0080..U+009F are encoded as C2 80..C2 9F (RFC 3629).
        if (byte == 0xC2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += hex_escape(next);
                ++i;
                continue;
            }
        }
        // Other bytes, including the rest of multibyte UTF-8, are copied as they are.
        out += static_cast<char>(byte);
    }
    out += '"';
    return out;
}

std::string invalid_type(const json& value, std::string_view expected)
{
    return "invalid type: " + found_text(value) + ", expected " + std::string(expected);
}

Result<const json*> argument_value(const Arguments& arguments, ArgumentKey where)
{
    std::string command(where.command);
    std::string key(where.key);
    // A bytes payload has no keys, so every keyed argument fails on it.
    if (std::holds_alternative<std::vector<std::uint8_t>>(arguments))
        return fail("command " + command + " expected a value for key " + key + " but the IPC call used a bytes payload");
    const auto& object = std::get<json>(arguments);
    // A JSON value that is not an object is reported as a missing key, the same as an absent
    // member.
    if (!object.is_object())
        return fail("command " + command + " missing required key " + key);
    auto member = object.find(key);
    if (member == object.end())
        return fail("command " + command + " missing required key " + key);
    return &*member;
}

Result<std::string_view> borrowed_string(const json& value)
{
    if (!value.is_string())
        return fail(invalid_type(value, "a borrowed string"));
    // The view refers into the JSON's stored string, so it lasts only as long as that value.
    return std::string_view(value.get_ref<const json::string_t&>());
}

constexpr std::size_t path_data_size = 3;

Result<files_api::PathData> decode_path_data(const json& value)
{
    constexpr std::string_view tuple = "a tuple of size 3";
    if (!value.is_array())
        return fail(invalid_type(value, tuple));
    std::string_view texts[path_data_size];
    // Each of the three positions is decoded before the upper length bound is checked. ["a"] fails
    // as invalid length 1, and a non-string at position 1 fails before an overlong array is
    // noticed.
    for (std::size_t position = 0; position < path_data_size; ++position) {
        if (position >= value.size())
            return fail("invalid length " + std::to_string(value.size()) + ", expected " + std::string(tuple));
        texts[position] = TRY(borrowed_string(value[position]));
    }
    if (value.size() > path_data_size)
        return fail("invalid length " + std::to_string(value.size()) + ", expected fewer elements in array");
    // Array order old, new, temp fills PathData's fields in declaration order.
    return files_api::PathData {texts[0], texts[1], texts[2]};
}

} // namespace

std::string float_text(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // With no precision given, the result has the shortest digits that round-trip, so 1234.5 gives
    // 1.2345e+03.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));

    std::string out;
    if (scientific.starts_with('-')) {
        out += '-';
        scientific.remove_prefix(1);
    }
    // The mantissa digits without the point: 1.2345e+03 gives digits 12345 and exponent 3.
    auto e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = 0;
    auto exponent_text = scientific.substr(e + 1);
    if (exponent_text.starts_with('+'))
        exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    // The layout of the shortest-digit printers (Ryu's "pretty" form): plain decimals for
    // magnitudes from 1e-5 up to 1e16, an exponent outside that range.
    auto length = static_cast<int>(digits.size());
    int point = exponent + 1; // digits before the decimal point
    // Whole numbers of up to 16 digits get padding zeros and ".0": 1e3 has digits 1 and point 4,
    // giving 1000.0.
    if (point >= length && point <= 16) {
        out += digits;
        out.append(static_cast<std::size_t>(point - length), '0');
        out += ".0";
    } else if (point > 0 && point <= 16) {
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    } else if (point > -5 && point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits[0];
        if (length > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(exponent);
    }
    return out;
}

std::string found_text(const json& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case json::value_t::number_integer:
        return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case json::value_t::number_unsigned:
        return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case json::value_t::number_float:
        return "floating point `" + float_text(value.get<double>()) + "`";
    case json::value_t::string:
        return "string " + debug_quoted(value.get_ref<const json::string_t&>());
    case json::value_t::array:
        return "sequence";
    case json::value_t::object:
        return "map";
    case json::value_t::binary:
        return "byte array";
    // A discarded value is described as a unit value.
    case json::value_t::discarded:
        break;
    }
    return "unit value";
}

Result<std::string_view> decode_string_argument(const Arguments& arguments, ArgumentKey where)
{
    const json* value = TRY(argument_value(arguments, where));
    return borrowed_string(*value);
}

Result<std::vector<std::string_view>> decode_string_list_argument(const Arguments& arguments, ArgumentKey where)
{
    const json* value = TRY(argument_value(arguments, where));
    if (!value->is_array())
        return fail(invalid_type(*value, "a sequence"));
    std::vector<std::string_view> texts;
    // Each element must be a string, and the first that is not fails the whole list with its own
    // type message.
    texts.reserve(value->size());
    for (const auto& element : *value)
        texts.push_back(TRY(borrowed_string(element)));
    return texts;
}

Result<std::vector<files_api::PathData>> decode_path_data_argument(const Arguments& arguments, ArgumentKey where)
{
    const json* value = TRY(argument_value(arguments, where));
    if (!value->is_array())
        return fail(invalid_type(*value, "a sequence"));
    std::vector<files_api::PathData> batch;
    batch.reserve(value->size());
    // The first malformed triple fails the whole batch with decode_path_data's message.
    for (const auto& element : *value)
        batch.push_back(TRY(decode_path_data(element)));
    return batch;
}

} // namespace velmora::main
