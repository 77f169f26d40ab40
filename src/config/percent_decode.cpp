#include "config/asset_resolve.hpp"

#include <optional>

namespace velmora::config {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

std::optional<std::uint8_t> hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// The sequence form of RFC 3629, section 4: how many bytes a lead byte starts, and the range its
// first continuation byte must fall in (the others are 0x80..0xBF).
struct SequenceForm {
    std::size_t length = 0; // 0: not a lead byte
    std::uint8_t first_low = 0x80;
    std::uint8_t first_high = 0xBF;
};

SequenceForm sequence_form(std::uint8_t lead)
{
    if (lead < 0x80)
        return {1};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, static_cast<std::uint8_t>(lead == 0xE0 ? 0xA0 : 0x80), static_cast<std::uint8_t>(lead == 0xED ? 0x9F : 0xBF)};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, static_cast<std::uint8_t>(lead == 0xF0 ? 0x90 : 0x80), static_cast<std::uint8_t>(lead == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// How many bytes at the start of bytes belong to one sequence: its whole length when valid, else
// the maximal subpart that one replacement character stands for (the Unicode Standard's
// "substitution of maximal subparts").
std::size_t sequence_prefix(std::string_view bytes, bool& valid)
{
    SequenceForm form = sequence_form(static_cast<std::uint8_t>(bytes[0]));
    valid = false;
    if (form.length == 0)
        return 1;
    std::size_t i = 1;
    for (; i < form.length && i < bytes.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(bytes[i]);
        std::uint8_t low = i == 1 ? form.first_low : 0x80;
        std::uint8_t high = i == 1 ? form.first_high : 0xBF;
        if (byte < low || byte > high)
            break;
    }
    valid = i == form.length;
    return i;
}

std::string utf8_lossy(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::string_view rest = bytes.substr(pos);
        bool valid = false;
        std::size_t length = sequence_prefix(rest, valid);
        if (valid)
            text.append(rest.substr(0, length));
        else
            text.append(replacement_character);
        pos += length;
    }
    return text;
}

} // namespace

std::string percent_decode(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            auto high = hex_value(text[i + 1]);
            auto low = hex_value(text[i + 2]);
            if (high && low) {
                bytes.push_back(static_cast<char>(*high << 4 | *low));
                i += 2;
                continue;
            }
        }
        bytes.push_back(text[i]);
    }
    return utf8_lossy(bytes);
}

} // namespace velmora::config
