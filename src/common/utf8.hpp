#pragma once

#include "common/byte_words.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

// One step over UTF-8 text (RFC 3629; Unicode 15, section 3.9, table 3-7): a well-formed
// character of `length` bytes, or an ill-formed maximal subpart of `length` bytes.
struct Utf8Step {
    std::size_t length;
    bool well_formed;
};

inline Utf8Step utf8_step(std::string_view text, std::size_t at)
{
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {1, true};
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0)
        return {1, false};
    // The second byte's range narrows after E0, ED, F0 and F4: no overlong forms, no
    // surrogates, nothing above U+10FFFF.
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    std::size_t valid = 1;
    while (valid < length && at + valid < text.size()) {
        auto next = static_cast<unsigned char>(text[at + valid]);
        if (next < (valid == 1 ? low : 0x80) || next > (valid == 1 ? high : 0xBF))
            break;
        ++valid;
    }
    return {valid, valid == length};
}

// How many bytes at the text's start are ASCII, found eight at a time: names and makers' texts
// are ASCII nearly always, and every ASCII byte is a character of its own.
inline std::size_t ascii_prefix_length(std::string_view text)
{
    std::size_t at = 0;
    for (; text.size() - at >= 8; at += 8)
        if ((common::word_at(text.data() + at) & common::byte_highs) != 0)
            break;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

inline bool is_utf8(std::string_view text)
{
    for (std::size_t at = ascii_prefix_length(text); at < text.size();) {
        auto step = utf8_step(text, at);
        if (!step.well_formed)
            return false;
        at += step.length;
    }
    return true;
}

// The text with each ill-formed part replaced by U+FFFD.
inline std::string to_utf8_lossy(std::string_view text)
{
    auto ascii = ascii_prefix_length(text);
    if (ascii == text.size())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    out.append(text.substr(0, ascii));
    for (std::size_t at = ascii; at < text.size();) {
        auto step = utf8_step(text, at);
        if (step.well_formed)
            out.append(text.substr(at, step.length));
        else
            out.append("\xEF\xBF\xBD");
        at += step.length;
    }
    return out;
}

} // namespace velmora
