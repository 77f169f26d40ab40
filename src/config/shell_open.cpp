#include "config/permission_gate.hpp"

#include <array>
#include <cwctype>
#include <locale.h>

namespace velmora::config {

namespace {

constexpr std::string_view open_refusal_text = "Scoped command argument at position 0 was found, but failed regex validation ";
constexpr std::array<std::string_view, 4> open_schemes {"mailto:", "tel:", "https://", "http://"};

// Decodes one UTF-8 code point at text[pos]; its length goes to length (0 when invalid).
char32_t decode_code_point(std::string_view text, std::size_t pos, std::size_t& length)
{
    auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t count = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    length = 0;
    if (count == 0 || pos + count > text.size())
        return 0;
    char32_t value = count == 1 ? lead : lead & (0x7F >> count);
    for (std::size_t i = 1; i < count; ++i) {
        auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    length = count;
    return value;
}

// \w of the pattern: letters, digits and the underscore, Unicode letters and digits included.
bool is_word(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return utf8 && iswalnum_l(static_cast<wint_t>(c), utf8);
}

} // namespace

// The same test as matching ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ from the first character:
// a scheme, one word character, then at least one more character that is not a line feed.
Result<void> validate_shell_open(std::string_view address)
{
    for (std::string_view scheme : open_schemes) {
        if (!address.starts_with(scheme))
            continue;
        std::size_t length = 0;
        char32_t first = scheme.size() < address.size() ? decode_code_point(address, scheme.size(), length) : 0;
        std::size_t after = scheme.size() + length;
        if (length != 0 && is_word(first) && after < address.size() && address[after] != '\n')
            return {};
        break;
    }
    return fail(std::string(open_refusal_text) + std::string(shell_open_pattern));
}

} // namespace velmora::config
