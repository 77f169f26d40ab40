/*
 * Renders an ExifValue as text from its type alone. append_exif_general_text dispatches on the
 * variant: numbers are joined with ", ", fractions written "n/d", floats in their shortest
 * decimal, ASCII pieces quoted with escapes, UNDEFINED bytes as one "0x" run, and unknown types as
 * a description of the entry. Each writer measures from where its own appending began and checks
 * the limit only before an element, so text past the limit ends after one element.
 * append_ascii_general_text does the same straight from raw bytes without building AsciiPieces.
 */
#include "file_lib/exif_general_text.hpp"

#include "file_lib/shortest_decimal.hpp"

#include <charconv>
#include <type_traits>

namespace velmora::file_lib {

namespace {

    constexpr char separator[] = ", ";
    constexpr char hex_digits[] = "0123456789abcdef";

    void append_hex_byte(std::string& out, std::uint8_t byte)
    {
        // The high nibble comes first: 0x3F gives "3f".
        out.push_back(hex_digits[byte >> 4]);
        out.push_back(hex_digits[byte & 0x0F]);
    }

    // Printable ASCII stays, quote and backslash get a backslash, every other byte becomes \xNN.
    // Runs of bytes that stay as they are are appended whole.
    void append_quoted_piece(std::string& out, std::string_view piece)
    {
        out.push_back('"');
        // run marks the first byte not yet copied; a pending run is copied only when a byte needs
        // escaping, and the tail after the loop. A"b gives "A\"b", a line feed gives \x0a.
        std::size_t run = 0;
        for (std::size_t at = 0; at < piece.size(); ++at) {
            char c = piece[at];
            auto byte = static_cast<std::uint8_t>(c);
            if (byte >= 0x20 && byte <= 0x7E && c != '"' && c != '\\')
                continue;
            out.append(piece.substr(run, at - run));
            run = at + 1;
            if (c == '"' || c == '\\') {
                out.push_back('\\');
                out.push_back(c);
            } else {
                out += "\\x";
                append_hex_byte(out, byte);
            }
        }
        out.append(piece.substr(run));
        out.push_back('"');
    }

    template<typename Integer> void append_integer(std::string& out, Integer number)
    {
        // Holds any 64-bit integer with its sign, which takes at most 20 characters.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        out.append(digits, end);
    }

    template<typename Element> void append_element(std::string& out, const Element& element)
    {
        if constexpr (std::is_same_v<Element, Rational> || std::is_same_v<Element, SRational>) {
            append_integer(out, element.numerator);
            out.push_back('/');
            append_integer(out, element.denominator);
        } else if constexpr (std::is_floating_point_v<Element>) {
            append_shortest_decimal(out, element);
        } else {
            // Widened, so that a BYTE or SBYTE is written as its number, as std::to_string does.
            append_integer(out, static_cast<std::conditional_t<std::is_signed_v<Element>, long long, unsigned long long>>(element));
        }
    }

    // Each writer appends to out and counts its limit from where it began.
    template<typename Element> void append_joined(std::string& out, const SmallNumbers<Element>& elements, std::size_t limit)
    {
        auto start = out.size();
        // With limit 3 and the numbers 100 and 200, "100" is 3 bytes and not past the limit, so ",
        // 200" is added as well, and the text ends at 8 bytes.
        for (std::size_t i = 0; i < elements.size() && out.size() - start <= limit; ++i) {
            if (i > 0)
                out += separator;
            append_element(out, elements[i]);
        }
    }

    void append_ascii_text(std::string& out, const AsciiPieces& ascii, std::size_t limit)
    {
        auto start = out.size();
        for (std::size_t i = 0; i < ascii.pieces.size() && out.size() - start <= limit; ++i) {
            if (i > 0)
                out += separator;
            append_quoted_piece(out, ascii.pieces[i]);
        }
    }

} // namespace

void append_ascii_general_text(std::string& out, std::string_view bytes, std::size_t limit)
{
    auto start = out.size();
    bool first = true;
    for_each_ascii_piece(bytes, [&](std::string_view piece) {
        // Returning false stops for_each_ascii_piece before the next piece.
        if (out.size() - start > limit)
            return false;
        if (!first)
            out += separator;
        first = false;
        append_quoted_piece(out, piece);
        return true;
    });
}

namespace {

    void append_undefined_text(std::string& out, const UndefinedBytes& undefined, std::size_t limit)
    {
        auto start = out.size();
        // "0x" is written even for an empty value and counts toward the limit.
        out += "0x";
        for (std::size_t i = 0; i < undefined.bytes.size() && out.size() - start <= limit; ++i)
            append_hex_byte(out, undefined.bytes[i]);
    }

    std::string unknown_text(const UnknownType& unknown)
    {
        std::string offset_hex;
        auto offset = unknown.value_offset;
        // do-while so an offset of 0 still gives "0".
        do {
            offset_hex.insert(offset_hex.begin(), hex_digits[offset & 0x0F]);
            offset >>= 4;
        } while (offset != 0);
        // This text is never cut by the limit.
        return "unknown value (type=" + std::to_string(unknown.type_code)
            + ", count=" + std::to_string(unknown.count) + ", offset=0x" + offset_hex + ")";
    }

} // namespace

void append_exif_general_text(std::string& out, const ExifValue& value, std::size_t limit)
{
    std::visit(
        [&out, limit](const auto& alternative) {
            using Alternative = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, AsciiPieces>)
                append_ascii_text(out, alternative, limit);
            else if constexpr (std::is_same_v<Alternative, UndefinedBytes>)
                append_undefined_text(out, alternative, limit);
            else if constexpr (std::is_same_v<Alternative, UnknownType>)
                out += unknown_text(alternative);
            else
                append_joined(out, alternative, limit);
        },
        value);
}

std::string exif_general_text(const ExifValue& value, std::size_t limit)
{
    std::string text;
    append_exif_general_text(text, value, limit);
    return text;
}

} // namespace velmora::file_lib
