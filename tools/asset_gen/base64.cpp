/*
 * Encodes bytes as standard Base64 with "=" padding, turning each group of up to three bytes into
 * four characters.
 */
#include "base64.hpp"

#include <string_view>

namespace velmora::asset_gen {

namespace {
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string base64(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // This is the exact output length: a 32-byte digest gives (32 + 2) / 3 * 4 = 44 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t left = bytes.size() - i;
        std::uint32_t group = std::uint32_t(bytes[i]) << 16;
        if (left > 1)
            group |= std::uint32_t(bytes[i + 1]) << 8;
        if (left > 2)
            group |= bytes[i + 2];
        text.push_back(alphabet[group >> 18 & 63]);
        text.push_back(alphabet[group >> 12 & 63]);
        // With only one or two bytes left, the missing bytes stay zero in group and their
        // characters become "=".
        text.push_back(left > 1 ? alphabet[group >> 6 & 63] : '=');
        text.push_back(left > 2 ? alphabet[group & 63] : '=');
    }
    return text;
}

} // namespace velmora::asset_gen
