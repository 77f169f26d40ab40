#include "file_lib/exif_general_text.hpp"

#include "file_lib/shortest_decimal.hpp"

#include <type_traits>

namespace velmora::file_lib {

namespace {

    constexpr char separator[] = ", ";
    constexpr char hex_digits[] = "0123456789abcdef";

    void append_hex_byte(std::string& out, std::uint8_t byte)
    {
        out.push_back(hex_digits[byte >> 4]);
        out.push_back(hex_digits[byte & 0x0F]);
    }

    // Printable ASCII stays, quote and backslash get a backslash, every other byte becomes \xNN.
    void append_quoted_piece(std::string& out, const std::string& piece)
    {
        out.push_back('"');
        for (char c : piece) {
            auto byte = static_cast<std::uint8_t>(c);
            if (c == '"' || c == '\\') {
                out.push_back('\\');
                out.push_back(c);
            } else if (byte >= 0x20 && byte <= 0x7E) {
                out.push_back(c);
            } else {
                out += "\\x";
                append_hex_byte(out, byte);
            }
        }
        out.push_back('"');
    }

    template<typename Element> void append_element(std::string& out, const Element& element)
    {
        if constexpr (std::is_same_v<Element, Rational> || std::is_same_v<Element, SRational>)
            out += std::to_string(element.numerator) + "/" + std::to_string(element.denominator);
        else if constexpr (std::is_floating_point_v<Element>)
            out += shortest_decimal(element);
        else
            out += std::to_string(element);
    }

    template<typename Element> std::string joined(const std::vector<Element>& elements, std::size_t limit)
    {
        std::string out;
        for (std::size_t i = 0; i < elements.size() && out.size() <= limit; ++i) {
            if (i > 0)
                out += separator;
            append_element(out, elements[i]);
        }
        return out;
    }

    std::string ascii_text(const AsciiPieces& ascii, std::size_t limit)
    {
        std::string out;
        for (std::size_t i = 0; i < ascii.pieces.size() && out.size() <= limit; ++i) {
            if (i > 0)
                out += separator;
            append_quoted_piece(out, ascii.pieces[i]);
        }
        return out;
    }

    std::string undefined_text(const UndefinedBytes& undefined, std::size_t limit)
    {
        std::string out = "0x";
        for (std::size_t i = 0; i < undefined.bytes.size() && out.size() <= limit; ++i)
            append_hex_byte(out, undefined.bytes[i]);
        return out;
    }

    std::string unknown_text(const UnknownType& unknown)
    {
        std::string offset_hex;
        auto offset = unknown.value_offset;
        do {
            offset_hex.insert(offset_hex.begin(), hex_digits[offset & 0x0F]);
            offset >>= 4;
        } while (offset != 0);
        return "unknown value (type=" + std::to_string(unknown.type_code)
            + ", count=" + std::to_string(unknown.count) + ", offset=0x" + offset_hex + ")";
    }

} // namespace

std::string exif_general_text(const ExifValue& value, std::size_t limit)
{
    return std::visit(
        [limit](const auto& alternative) -> std::string {
            using Alternative = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, AsciiPieces>)
                return ascii_text(alternative, limit);
            else if constexpr (std::is_same_v<Alternative, UndefinedBytes>)
                return undefined_text(alternative, limit);
            else if constexpr (std::is_same_v<Alternative, UnknownType>)
                return unknown_text(alternative);
            else
                return joined(alternative, limit);
        },
        value);
}

} // namespace velmora::file_lib
