/*
 * Checks exif_general_text, the text an ExifValue gets from its type alone, and split_ascii, which
 * cuts ASCII bytes into pieces at zero bytes. Each test walks a table of named rows, so a failing
 * row names itself. Numbers print in decimal joined by a comma and a blank, and rationals stay
 * unreduced. UNDEFINED bytes print as one 0x-prefixed lowercase hex run, and an unknown type
 * prints its type, count and hex offset. ASCII values print each piece quoted and escaped.
 */
#include "file_lib/exif_general_text.hpp"
#include "value_builders.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velmora::file_lib {
namespace {

    using namespace std::string_literals;
    using namespace value_fixtures;

    struct GeneralCase {
        const char* name;
        ExifValue value;
        std::string text;
    };

    TEST(ExifGeneralText, WritesEveryTypeByItsOwnRule)
    {
        // Rows sit at each type's range ends to catch sign and width errors. Rationals are written
        // as stored, so 10/2500 is not reduced and 1/0 is not divided. An empty vector gives an
        // empty text, but empty UNDEFINED bytes still give 0x.
        const std::vector<GeneralCase> cases = {
            { "BYTE", bytes({ 0, 255 }), "0, 255" },
            { "SBYTE", std::vector<std::int8_t> { -128, 127 }, "-128, 127" },
            { "SHORT", shorts({ 65535 }), "65535" },
            { "SSHORT", std::vector<std::int16_t> { -32768, 0 }, "-32768, 0" },
            { "LONG", longs({ 4294967295u }), "4294967295" },
            { "SLONG", std::vector<std::int32_t> { std::numeric_limits<std::int32_t>::min(), 1 },
                "-2147483648, 1" },
            { "RATIONAL unreduced", rationals({ { 10, 2500 }, { 1, 0 } }), "10/2500, 1/0" },
            { "SRATIONAL",
                srationals({ { -1, 3 }, { 2147483647, std::numeric_limits<std::int32_t>::min() } }),
                "-1/3, 2147483647/-2147483648" },
            { "FLOAT at its width", std::vector<float> { 0.1f, 2.5f }, "0.1, 2.5" },
            { "DOUBLE", std::vector<double> { 0.1, 1e21 }, "0.1, 1000000000000000000000" },
            { "empty vector", longs({}), "" },
            { "UNDEFINED", undefined({ 0x00, 0xAB, 0x0F }), "0x00ab0f" },
            { "UNDEFINED empty", undefined({}), "0x" },
            { "unknown type", UnknownType { 13, 4, 0x1A2 },
                "unknown value (type=13, count=4, offset=0x1a2)" },
            { "unknown type at 0", UnknownType { 0, 0, 0 }, "unknown value (type=0, count=0, offset=0x0)" },
            { "unknown type, large", UnknownType { 65535, 4294967295u, 0xFFFFFFFF0ull },
                "unknown value (type=65535, count=4294967295, offset=0xffffffff0)" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(exif_general_text(c.value), c.text) << c.name;
    }

    TEST(ExifGeneralText, QuotesAndEscapesAsciiPieces)
    {
        // Apple followed by three zero bytes gives three quoted pieces, because the final zero
        // only ends the last piece. Quote and backslash get a backslash, and each byte outside
        // space to tilde becomes x with two lowercase hex digits after a backslash.
        const std::vector<GeneralCase> cases = {
            { "count 0", ascii(""), "" },
            { "one zero byte", ascii("\0"s), R"("")" },
            { "three pieces", ascii("Apple\0\0\0"s), R"("Apple", "", "")" },
            { "no terminator", ascii("abc"), R"("abc")" },
            { "quote and backslash", ascii("a\"b\\c\0"s), R"("a\"b\\c")" },
            { "printable edges", ascii(" ~\0"s), R"(" ~")" },
            { "controls and delete", ascii("\t\x1f\x7f\0"s), R"("\x09\x1f\x7f")" },
            { "utf-8 bytes", ascii("\xE7\x85\xA7\0"s), R"("\xe7\x85\xa7")" },
            { "byte 0x80 and 0xff", ascii("\x80\xFF"), R"("\x80\xff")" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(exif_general_text(c.value), c.text) << c.name;
    }

    TEST(SplitAscii, SplitsAtZeroBytesDroppingOnlyAFinalEmptyPiece)
    {
        struct Case {
            std::string bytes;
            std::vector<std::string> pieces;
        };
        // Pieces are the runs between zero bytes, and only the one empty piece after a final zero
        // is dropped. An empty string has no piece, a lone zero byte has one empty piece, and two
        // zeros between a and b keep the empty middle piece.
        const std::vector<Case> cases = {
            { "", {} },
            { "\0"s, { "" } },
            { "Canon\0"s, { "Canon" } },
            { "Apple\0\0\0"s, { "Apple", "", "" } },
            { "abc", { "abc" } },
            { "\0abc"s, { "", "abc" } },
            { "a\0b\0"s, { "a", "b" } },
            { "a\0\0b"s, { "a", "", "b" } },
        };
        // PrintToString shows the zero bytes of a failing input as escapes.
        for (const auto& c : cases)
            EXPECT_EQ(split_ascii(c.bytes).pieces, c.pieces) << ::testing::PrintToString(c.bytes);
    }

} // namespace
} // namespace velmora::file_lib
