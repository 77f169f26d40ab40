#pragma once

#include "file_lib/exif_data.hpp"
#include "file_lib/small_numbers.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::file_lib {

// One EXIF field's value as the TIFF entry holds it (TIFF 6.0, section 2), already decoded from
// the file's byte order. The variant's alternative is the entry's type code.
struct Rational {
    std::uint32_t numerator;
    std::uint32_t denominator;
};

struct SRational {
    std::int32_t numerator;
    std::int32_t denominator;
};

// ASCII: the entry's bytes split at every zero byte, a final empty piece dropped.
struct AsciiPieces {
    std::vector<std::string> pieces;
};

struct UndefinedBytes {
    std::vector<std::uint8_t> bytes;
};

// A type code outside 1..12: no elements, only where the entry was.
struct UnknownType {
    std::uint16_t type_code;
    std::uint32_t count;
    std::uint64_t value_offset; // of the entry's four-byte value field, from the TIFF header
};

using ExifValue = std::variant<SmallNumbers<std::uint8_t>, // 1 BYTE
    AsciiPieces, // 2 ASCII
    SmallNumbers<std::uint16_t>, // 3 SHORT
    SmallNumbers<std::uint32_t>, // 4 LONG
    SmallNumbers<Rational>, // 5 RATIONAL
    SmallNumbers<std::int8_t>, // 6 SBYTE
    UndefinedBytes, // 7 UNDEFINED
    SmallNumbers<std::int16_t>, // 8 SSHORT
    SmallNumbers<std::int32_t>, // 9 SLONG
    SmallNumbers<SRational>, // 10 SRATIONAL
    SmallNumbers<float>, // 11 FLOAT
    SmallNumbers<double>, // 12 DOUBLE
    UnknownType>;

// How many elements of a value are read (bytes of ASCII and UNDEFINED). Each element gives at
// least one character of text, so a value cut there still has a text past max_fact_text_bytes,
// even once its quotation marks are trimmed: of a cut ASCII value's bytes the last may be a zero
// byte, which ends a piece without a character. The rules that decide on the first element
// alone, or on a date's first 19 bytes, give the same text as for the whole value.
inline constexpr std::size_t max_value_elements = max_fact_text_bytes + 2;

// Calls each with every piece of an ASCII entry's bytes, in order, as split_ascii splits them,
// until each returns false.
template<typename Each> void for_each_ascii_piece(std::string_view bytes, Each each)
{
    // TIFF 6.0 ends every ASCII string with a NUL, so the empty piece after a final zero byte is
    // not a piece of its own; every other empty piece is kept.
    if (bytes.empty())
        return;
    std::size_t start = 0;
    while (true) {
        auto zero = bytes.find('\0', start);
        if (zero == std::string_view::npos) {
            each(bytes.substr(start));
            return;
        }
        if (!each(bytes.substr(start, zero - start)))
            return;
        start = zero + 1;
        if (start == bytes.size())
            return;
    }
}

// Splits an ASCII entry's bytes into its pieces.
AsciiPieces split_ascii(std::string_view bytes);

} // namespace velmora::file_lib
