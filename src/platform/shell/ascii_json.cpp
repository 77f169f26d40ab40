#include "platform/shell/ascii_json.hpp"

#include <algorithm>
#include <utility>

namespace velmora::shell {

namespace {

constexpr char32_t replacement = 0xFFFD;

void append_unit(std::string& out, unsigned unit)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(unit >> shift) & 0xF];
}

void append_escape(std::string& out, char32_t code)
{
    if (code < 0x10000) {
        append_unit(out, code);
        return;
    }
    // For U+1F600, subtracting 0x10000 leaves 0xF600; its high ten bits give 0xD83D and its low
    // ten bits give 0xDE00.
    code -= 0x10000;
    append_unit(out, 0xD800 + (code >> 10));
    append_unit(out, 0xDC00 + (code & 0x3FF));
}

// One UTF-8 sequence at the start of bytes (RFC 3629, section 4): its code point and length, or
// U+FFFD over one byte when it is malformed, overlong, a surrogate or beyond U+10FFFF.
std::pair<char32_t, std::size_t> decode(std::string_view bytes)
{
    auto lead = static_cast<unsigned char>(bytes[0]);
    // A byte from 0x80 to 0xBF cannot start a sequence, so its length is 0 and it becomes the
    // replacement.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || bytes.size() < length)
        return {replacement, 1};
    // The lead byte keeps 0x1F of its bits for two bytes, 0x0F for three and 0x07 for four. For C3
    // A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return {replacement, 1};
        code = (code << 6) | (next & 0x3F);
    }
    // These are the smallest code points each length may carry; a lower value is overlong.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return {replacement, 1};
    return {code, length};
}

} // namespace

bool holds_non_ascii(std::string_view json)
{
    return std::ranges::any_of(json, [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

std::string ascii_json(std::string_view json)
{
    std::string out;
    out.reserve(json.size() + json.size() / 8);
    std::size_t at = 0;
    while (at < json.size()) {
        auto run = std::find_if(json.begin() + static_cast<std::ptrdiff_t>(at), json.end(),
                                [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
        auto end = static_cast<std::size_t>(run - json.begin());
        out.append(json, at, end - at);
        at = end;
        if (at == json.size())
            break;
        auto [code, length] = decode(json.substr(at));
        append_escape(out, code);
        // A malformed sequence advances one byte, so each byte after it is decoded again on its
        // own.
        at += length;
    }
    return out;
}

} // namespace velmora::shell
