/*
 * Parses one page call without exceptions: a JSON object with string "cmd" and "key", and
 * arguments as JSON "args" or Base64 "bytes". carries_key is the cheap prefix check that the
 * router runs before this full parse, and write_rejection_reply wraps an error for the way back.
 */
#include "platform/shell/page_message.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::shell {

namespace {

// Base64 with the standard alphabet and padding (RFC 4648, section 4).
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text)
{
    // Padded Base64 always comes in groups of four characters, so any other length is refused.
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto value_of = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::array<int, 4> quad {};
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            bool last_quad = i + 4 == text.size();
            // '=' is accepted only in the third or fourth place of the last group; anywhere else
            // it fails value_of.
            if (c == '=' && last_quad && j >= 2) {
                quad[j] = 0;
                ++padding;
                continue;
            }
            // A data character after padding, as in "QQ=Q", is refused.
            if (padding > 0)
                return std::nullopt;
            quad[j] = value_of(c);
            if (quad[j] < 0)
                return std::nullopt;
        }
        // Four 6-bit values make 24 bits; for example, 16,16,0,0 give 0x410000.
        auto triple = static_cast<std::uint32_t>(quad[0] << 18 | quad[1] << 12 | quad[2] << 6 | quad[3]);
        bytes.push_back(static_cast<std::uint8_t>(triple >> 16));
        // Each '=' drops one trailing byte: two give only the top byte, 0x41 in the example above.
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(triple >> 8 & 0xFF));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(triple & 0xFF));
    }
    return bytes;
}

} // namespace

std::string message_too_large_text(std::size_t limit)
{
    return "the call's message is larger than the transport's limit of " + std::to_string(limit) + " bytes";
}

bool carries_key(std::string_view text, std::string_view key)
{
    constexpr std::string_view head = R"({"key":")";
    // An empty key never matches, so a run without a key accepts no call.
    if (key.empty() || !text.starts_with(head))
        return false;
    text.remove_prefix(head.size());
    if (!text.starts_with(key))
        return false;
    text.remove_prefix(key.size());
    // The key must be followed by the string's closing quote. With key "ab", the text
    // {"key":"abc",...} fails because 'c' follows.
    return text.starts_with(R"(",)") || text.starts_with(R"("})");
}

Result<PageMessage> parse_page_message(std::string_view text)
{
    // With exceptions off, malformed text comes back as a discarded value instead of throwing.
    auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return fail(std::string(malformed_message_text));
    auto cmd = message.find("cmd");
    auto key = message.find("key");
    if (cmd == message.end() || !cmd->is_string() || key == message.end() || !key->is_string())
        return fail(std::string(malformed_message_text));

    PageMessage parsed;
    parsed.request.name = cmd->get<std::string>();
    parsed.key = key->get<std::string>();
    auto bytes = message.find("bytes");
    // When "bytes" is present, any "args" member is ignored.
    if (bytes != message.end()) {
        if (!bytes->is_string())
            return fail(std::string(malformed_message_text));
        auto decoded = decode_base64(bytes->get_ref<const std::string&>());
        if (!decoded)
            return fail(std::string(malformed_message_text));
        parsed.request.arguments = std::move(*decoded);
        return parsed;
    }
    auto args = message.find("args");
    // A missing "args" becomes an empty object; a present one may be any JSON value, null
    // included.
    parsed.request.arguments = args == message.end() ? nlohmann::json::object() : std::move(*args);
    return parsed;
}

std::string write_rejection_reply(std::string_view error_json)
{
    // error_json is inserted as it stands, so it must already be JSON text, such as the output of
    // json_string.
    std::string text = R"({"error":)";
    text.append(error_json).push_back('}');
    return text;
}

} // namespace velmora::shell
