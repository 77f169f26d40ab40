/*
 * Checks exif_fact_text, which gives the text shown for a fact's tag, and the writers that build
 * the same text straight from raw ASCII bytes or from one short or rational number. Each fact's
 * rule runs before the general text is used. The original date is rewritten or read as unknown,
 * and Make, Model and LensModel lose the quote marks at both ends. Focal length reads zero as
 * unknown, f-number divides its rationals, and exposure time reads its first rational as seconds.
 * Texts past the bound come back as nullopt, and the writer tests compare each writer with
 * exif_fact_text over shared inputs.
 */
#include "file_lib/exif_value_text.hpp"
#include "value_builders.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora::file_lib {
namespace {

    using namespace std::string_literals;
    using namespace value_fixtures;

    // The key names the fact and repeats across rows, so expect_fact_texts adds the row index to
    // failures.
    struct FactCase {
        const char* key;
        ExifTag tag;
        ExifValue value;
        std::string text;
    };

    void expect_fact_texts(const std::vector<FactCase>& cases)
    {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto& c = cases[i];
            EXPECT_EQ(exif_fact_text(c.tag, c.value), c.text) << c.key << " case " << i;
        }
    }

    TEST(ExifFactText, WorkedExamples)
    {
        // A date counts when the first 19 bytes of its first piece follow the digit, colon and
        // blank layout. Its date colons then become dashes, and anything after those 19 bytes,
        // such as a zone, is dropped. Nineteen blanks read as unknown. Make strips quote marks
        // only at the ends, so three pieces keep their inner marks. An exposure below one second
        // becomes 1 over the reciprocal: 3/1000 gives 1/333.3333333333333. An exposure of 0/1
        // falls back to the general text, and 1/0 gives inf.
        expect_fact_texts({
            { "Date", tags::date_time_original, ascii("2024:05:01 08:30:00\0"s), "2024-05-01 08:30:00" },
            { "Date", tags::date_time_original, ascii("2024:05:01 08:30:00+08:00\0"s),
                "2024-05-01 08:30:00" },
            { "Date", tags::date_time_original, ascii(std::string(19, ' ') + '\0'), "unknown" },
            { "Date", tags::date_time_original, ascii("2024/05/01 08:30:00\0"s), R"("2024/05/01 08:30:00")" },
            { "Date", tags::date_time_original, ascii("\0"s), R"("")" },
            { "Date", tags::date_time_original, ascii(""), "" },
            { "Make", tags::make, ascii("\0"s), "" },
            { "Make", tags::make, ascii("Canon\0"s), "Canon" },
            { "Make", tags::make, ascii("Apple\0\0\0"s), R"(Apple", "", )" },
            { "Make", tags::make, undefined({ 0x41, 0x70 }), "0x4170" },
            { "Camera", tags::model, ascii("Canon EOS R5\0"s), "Canon EOS R5" },
            { "Lens", tags::lens_model, ascii("50mm\xC2\xB5\0"s), R"(50mm\xc2\xb5)" },
            { "FocalLength", tags::focal_length_in_35mm_film, shorts({ 28 }), "28" },
            { "FocalLength", tags::focal_length_in_35mm_film, shorts({ 0 }), "unknown" },
            { "FocalLength", tags::focal_length_in_35mm_film, shorts({ 0, 50 }), "unknown" },
            { "Aperture", tags::f_number, rationals({ { 28, 10 } }), "2.8" },
            { "Aperture", tags::f_number, rationals({ { 4, 1 } }), "4" },
            { "Aperture", tags::f_number, rationals({ { 0, 0 } }), "NaN" },
            { "Shutter", tags::exposure_time, rationals({ { 1, 250 } }), "1/250" },
            { "Shutter", tags::exposure_time, rationals({ { 10, 2500 } }), "1/250" },
            { "Shutter", tags::exposure_time, rationals({ { 3, 1000 } }), "1/333.3333333333333" },
            { "Shutter", tags::exposure_time, rationals({ { 5, 2 } }), "2.5" },
            { "Shutter", tags::exposure_time, rationals({ { 30, 1 } }), "30" },
            { "Shutter", tags::exposure_time, rationals({ { 0, 1 } }), "0/1" },
            { "Shutter", tags::exposure_time, rationals({ { 1, 0 } }), "inf" },
            { "Shutter", tags::exposure_time, srationals({ { 1, 250 } }), "1/250" },
            { "ISO", tags::photographic_sensitivity, shorts({ 100 }), "100" },
            { "ISO", tags::photographic_sensitivity, shorts({ 100, 200 }), "100, 200" },
        });
    }

    // Every quote mark at either end of the general text goes, even an escaped one: a quoted name
    // loses its opening mark and its last two, ending in a bare backslash. Two empty pieces shrink
    // to a comma and a blank. Date, ISO and an unlisted tag keep their quotes.
    TEST(ExifFactText, QuotesAreTrimmedOnlyForMakeModelAndLens)
    {
        expect_fact_texts({
            { "Make", tags::make, ascii("\"ACME\"\0"s), R"(\"ACME\)" },
            { "Camera", tags::model, ascii("\"X\"\0"s), R"(\"X\)" },
            { "Lens", tags::lens_model, ascii("\0\0"s), ", " },
            { "Date", tags::date_time_original, ascii("2024\0"s), R"("2024")" },
            { "ISO", tags::photographic_sensitivity, ascii("100\0"s), R"("100")" },
            { "other tag", 0x0131, ascii("GIMP\0"s), R"("GIMP")" },
        });
    }

    TEST(ExifValueText, DateRuleEdges)
    {
        // The digit layout needs only the first 19 bytes of the first piece to match, with no
        // calendar check. The blank rule needs that piece to be exactly 19 bytes, all blanks or
        // blanks with the layout's colons, so 18 or 20 blanks or one extra byte are quoted. A
        // first piece that fails both rules quotes every piece, and values that are not ASCII take
        // the general text.
        expect_fact_texts({
            { "20 blanks is no blank date", tags::date_time_original, ascii(std::string(20, ' ') + '\0'),
                '"' + std::string(20, ' ') + '"' },
            { "18 blanks is no blank date", tags::date_time_original, ascii(std::string(18, ' ') + '\0'),
                '"' + std::string(18, ' ') + '"' },
            { "blank layout with colons", tags::date_time_original, ascii("    :  :     :  :  \0"s),
                "unknown" },
            { "blank layout, trailing byte", tags::date_time_original, ascii("    :  :     :  :   \0"s),
                R"("    :  :     :  :   ")" },
            { "calendar not checked", tags::date_time_original, ascii("2024:13:45 25:61:61\0"s),
                "2024-13-45 25:61:61" },
            { "18 bytes is too short", tags::date_time_original, ascii("2024:05:01 08:30:0\0"s),
                R"("2024:05:01 08:30:0")" },
            { "no terminating zero", tags::date_time_original, ascii("2024:05:01 08:30:00"),
                "2024-05-01 08:30:00" },
            { "letter in a digit place", tags::date_time_original, ascii("2024:05:0a 08:30:00\0"s),
                R"("2024:05:0a 08:30:00")" },
            { "T instead of blank", tags::date_time_original, ascii("2024:05:01T08:30:00\0"s),
                R"("2024:05:01T08:30:00")" },
            { "later pieces ignored", tags::date_time_original, ascii("2024:05:01 08:30:00\0junk\0"s),
                "2024-05-01 08:30:00" },
            { "short first piece quotes all", tags::date_time_original, ascii("2024\0junk\0"s),
                R"("2024", "junk")" },
            { "blank first piece wins", tags::date_time_original, ascii(std::string(19, ' ') + "\0x"s),
                "unknown" },
            { "empty first piece", tags::date_time_original,
                ascii("\0"
                      "2024:05:01 08:30:00\0"s),
                R"("", "2024:05:01 08:30:00")" },
            { "not ascii", tags::date_time_original, shorts({ 2024 }), "2024" },
            { "undefined", tags::date_time_original, undefined({ 0x32 }), "0x32" },
        });
    }

    TEST(ExifValueText, FocalLengthRuleTestsOnlyTheFirstUnsignedElement)
    {
        // Only the first element of BYTE, SHORT or LONG values is tested for zero. A signed zero,
        // a zero rational, a zero after a nonzero first element and an empty value all take the
        // general text.
        expect_fact_texts({
            { "BYTE 0", tags::focal_length_in_35mm_film, bytes({ 0 }), "unknown" },
            { "LONG 0", tags::focal_length_in_35mm_film, longs({ 0 }), "unknown" },
            { "LONG 35", tags::focal_length_in_35mm_film, longs({ 35 }), "35" },
            { "zero second", tags::focal_length_in_35mm_film, shorts({ 50, 0 }), "50, 0" },
            { "no element", tags::focal_length_in_35mm_film, shorts({}), "" },
            { "SSHORT 0", tags::focal_length_in_35mm_film, std::vector<std::int16_t> { 0 }, "0" },
            { "RATIONAL 0/1", tags::focal_length_in_35mm_film, rationals({ { 0, 1 } }), "0/1" },
        });
    }

    TEST(ExifValueText, FNumberRuleDividesEveryElement)
    {
        // Each rational becomes its quotient in shortest decimal, and zero denominators give inf,
        // -inf or NaN as the division does. 4294967295/1 checks the full unsigned range, and
        // values that are not fractions take the general text.
        expect_fact_texts({
            { "two elements", tags::f_number, rationals({ { 28, 10 }, { 56, 10 } }), "2.8, 5.6" },
            { "no element", tags::f_number, rationals({}), "" },
            { "zero denominator", tags::f_number, rationals({ { 1, 0 } }), "inf" },
            { "full unsigned range", tags::f_number, rationals({ { 4294967295u, 1 } }), "4294967295" },
            { "signed", tags::f_number, srationals({ { -1, 3 } }), "-0.3333333333333333" },
            { "signed by zero", tags::f_number, srationals({ { -1, 0 } }), "-inf" },
            { "signed zero by zero", tags::f_number, srationals({ { 0, 0 } }), "NaN" },
            { "not a fraction", tags::f_number, shorts({ 4 }), "4" },
        });
    }

    TEST(ExifValueText, ExposureRuleDecidesOnTheFirstElement)
    {
        // Only the first element picks the form, and only it is printed, unless its quotient is
        // zero; then the whole value is quoted. One second or more prints the quotient, and less
        // prints 1/ and the reciprocal, so 2/3 becomes 1/1.5. A negative puts its sign in front,
        // and 0/0 gives NaN rather than the quoted text.
        expect_fact_texts({
            { "zero numerator quotes whole value", tags::exposure_time, rationals({ { 0, 1 }, { 1, 250 } }),
                "0/1, 1/250" },
            { "later elements ignored", tags::exposure_time, rationals({ { 1, 250 }, { 1, 2 } }), "1/250" },
            { "zero by zero", tags::exposure_time, rationals({ { 0, 0 } }), "NaN" },
            { "one second", tags::exposure_time, rationals({ { 1, 1 } }), "1" },
            { "below one, not a whole reciprocal", tags::exposure_time, rationals({ { 2, 3 } }), "1/1.5" },
            { "no element", tags::exposure_time, rationals({}), "" },
            { "signed", tags::exposure_time, srationals({ { -1, 250 } }), "-1/250" },
            { "double", tags::exposure_time, std::vector<double> { 0.004 }, "0.004" },
        });
    }

    // Values as long as the reader hands them over at most; a text past the bound is refused
    // whole, never cut, and the rules that decide on the first element alone still give theirs.
    TEST(ExifFactText, TextsPastTheBoundAreRefused)
    {
        // 1.797e308 prints as 1797 and 305 zeros, 309 characters. Six of them joined by a comma
        // and a blank take 1864 characters and fit the 2048 bound; seven take 2175 and do not.
        const double largest = 1.797e308;
        const std::string largest_text = "1797" + std::string(305, '0');
        std::string six_largest = largest_text;
        for (int i = 1; i < 6; ++i)
            six_largest += ", " + largest_text;
        // Two hex digits per byte after 0x: 1023 bytes make 2048 characters, exactly the bound,
        // and 1024 bytes make 2050.
        std::string hex_ab = "0x";
        for (int i = 0; i < 1023; ++i)
            hex_ab += "ab";
        // At max_value_elements length, exposure reads only the first element and stays short,
        // while quoting or dividing every element passes the bound.
        std::vector<Rational> exposures(max_value_elements, Rational { 1, 250 });
        std::vector<Rational> zero_exposures(max_value_elements, Rational { 0, 1 });
        struct Case {
            const char* name;
            ExifTag tag;
            ExifValue value;
            std::optional<std::string> text;
        };
        const Case cases[] = {
            // The bound is on the text as it is kept: for Make, Model and LensModel once trimmed.
            { "trimmed text under the bound", tags::lens_model, ascii(std::string(2047, 'a') + '\0'),
                std::string(2047, 'a') },
            { "trimmed text of exactly the bound", tags::make, ascii(std::string(2048, 'a') + '\0'),
                std::string(2048, 'a') },
            { "one byte more", tags::model, ascii(std::string(2049, 'a') + '\0'), std::nullopt },
            { "an untrimmed text keeps its marks within the bound", tags::photographic_sensitivity,
                ascii(std::string(2047, 'a') + '\0'), std::nullopt },
            // Trimming takes the marks of an empty last piece too, and the text is kept whole.
            { "two pieces trimmed to the bound", tags::make, ascii(std::string(2045, 'a') + "\0\0"s),
                std::string(2045, 'a') + "\", " },
            { "a first piece at the bound and another after it", tags::make,
                ascii(std::string(2048, 'a') + '\0' + 'b'), std::nullopt },
            { "six largest doubles", tags::photographic_sensitivity, std::vector<double>(6, largest), six_largest },
            { "seven largest doubles", tags::photographic_sensitivity, std::vector<double>(7, largest), std::nullopt },
            { "zero bytes, each an empty piece", tags::model, ascii(std::string(max_value_elements, '\0')),
                std::nullopt },
            { "undefined bytes at the bound", tags::make, UndefinedBytes { std::vector<std::uint8_t>(1023, 0xAB) },
                hex_ab },
            { "undefined bytes past it", tags::make, UndefinedBytes { std::vector<std::uint8_t>(1024, 0xAB) },
                std::nullopt },
            { "exposure decided by its first element", tags::exposure_time, exposures, "1/250" },
            { "exposure quoting every element", tags::exposure_time, zero_exposures, std::nullopt },
            { "dividing every element", tags::f_number, exposures, std::nullopt },
            { "focal length decided by its first element", tags::focal_length_in_35mm_film,
                std::vector<std::uint16_t>(max_value_elements, 0), "unknown" },
            { "date decided by its first 19 bytes", tags::date_time_original,
                ascii("2024:05:01 08:30:00" + std::string(max_value_elements, 'x')), "2024-05-01 08:30:00" },
            { "date quoting a long first piece", tags::date_time_original,
                ascii("2024/05/01 08:30:00" + std::string(max_value_elements, 'x')), std::nullopt },
        };
        // The comparison is on the optional, so a refused value must be nullopt rather than an
        // empty or cut string.
        for (auto const& c : cases)
            EXPECT_EQ(exif_fact_text(c.tag, c.value), c.text) << c.name;
    }

    // A text value written straight from its bytes reads exactly as the same bytes split into
    // pieces first, for the date's rule, the trimmed facts and a tag of no rule alike, and writing
    // over a text left from another value keeps none of it.
    TEST(ExifFactText, TextFromBytesReadsAsTextFromPieces)
    {
        // These bytes cover each branch of the date, trim and bound rules above, plus texts
        // without a terminator, escapes and lengths around 2048.
        std::vector<std::string> byte_cases = {
            "",
            "\0"s,
            "\0\0"s,
            "2024:05:01 08:30:00\0"s,
            "2024:05:01 08:30:00"s,
            "2024:05:01 08:30:00+08:00\0"s,
            "2024:05:01 08:30:00\0junk\0"s,
            "\0" "2024:05:01 08:30:00\0"s,
            std::string(19, ' ') + '\0',
            std::string(19, ' ') + "\0x"s,
            "    :  :     :  :  \0"s,
            "2024/05/01 08:30:00\0"s,
            "2024\0junk\0"s,
            "Canon\0"s,
            "Apple\0\0\0"s,
            "\"ACME\"\0"s,
            "\"\"\0"s,
            "50mm\xC2\xB5\t\\\0"s,
            std::string(2048, 'a') + '\0',
            std::string(2049, 'a') + '\0',
            std::string(2045, 'a') + "\0\0"s,
            std::string(2048, 'a') + '\0' + 'b',
            std::string(max_value_elements, '\0'),
            "Canon"s,
            " Canon EOS R5 \0"s,
            "Canon\"\0"s,
            "EF\\50\0"s,
            "Nikon\x7F\0"s,
            "Nikon\x1F\0"s,
            std::string(2048, 'a'),
            std::string(2049, 'a'),
            std::string(2050, 'a'),
        };
        // A date with each of its places in turn holding a byte beside the digits, a separator, a
        // digit, a NUL or a byte above ASCII.
        for (std::size_t at = 0; at < 19; ++at) {
            // 19 places times 9 bytes add 171 dates, each one byte away from valid. Every place of
            // the layout check meets digits, separators, a zero byte and bytes above ASCII.
            for (char c : { '/', ':', ' ', '-', '0', '9', '\0', '\x80', '\xB9' }) {
                std::string date = "2024:05:01 08:30:00\0"s;
                date[at] = c;
                byte_cases.push_back(date);
            }
        }
        const ExifTag tag_cases[] = { tags::date_time_original, tags::make, tags::model, tags::lens_model,
            tags::photographic_sensitivity, tags::f_number, tags::exposure_time, tags::focal_length_in_35mm_film };
        for (const auto& bytes : byte_cases) {
            for (auto tag : tag_cases) {
                // Starting from leftover text catches a writer that appends, or leaves a tail,
                // instead of replacing the whole string.
                std::string written = "left from before";
                bool fits = write_ascii_fact_text(written, tag, bytes);
                auto expected = exif_fact_text(tag, ascii(bytes));
                // ASSERT stops the test at the first disagreement on whether the text fits; the
                // written text is checked only when it fits, since nothing is expected of it after
                // a refusal.
                ASSERT_EQ(fits, expected.has_value()) << ::testing::PrintToString(bytes) << " tag " << tag;
                if (fits) {
                    EXPECT_EQ(written, *expected) << ::testing::PrintToString(bytes) << " tag " << tag;
                }
            }
        }
    }

    // One number written straight from its bytes reads exactly as the same number decoded into a
    // value first, for every fact's tag, each rule's edges among the numbers (zero, a zero
    // denominator, a fraction below and above one, the ends of the range), over a text left from before.
    TEST(ExifFactText, OneNumberReadsAsTheValueOfOneNumber)
    {
        // Shorts cover zero, for the focal-length rule, and both ends of the range.
        const std::uint16_t short_cases[] = { 0, 1, 28, 100, 65535 };
        // Rationals cover 0/0, 1/0, zero over a nonzero denominator, and quotients at, just above
        // and just below one. They also cover the unsigned ends and unreduced forms such as 6/4
        // and 500/2, beside 3/2 and 2/500.
        const Rational rational_cases[] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0, 250 }, { 28, 10 }, { 1, 250 }, { 10, 1 },
            { 3, 2 }, { 2, 3 }, { 10, 4000 }, { 7, 7 }, { 4294967295u, 1 }, { 1, 4294967295u }, { 4294967295u, 4294967294u },
            { 8, 1 }, { 500, 2 }, { 2, 500 }, { 6, 4 }, { 4, 6 }, { 4294967294u, 2 }, { 2, 4294967294u } };
        const ExifTag tag_cases[] = { tags::date_time_original, tags::make, tags::model, tags::lens_model,
            tags::photographic_sensitivity, tags::f_number, tags::exposure_time, tags::focal_length_in_35mm_film };
        for (auto tag : tag_cases) {
            for (auto number : short_cases) {
                std::string written = "left from before";
                // The writers return nothing, and comparing a string with the optional from
                // exif_fact_text also requires one number always to give a text.
                write_short_fact_text(written, tag, number);
                EXPECT_EQ(written, exif_fact_text(tag, shorts({ number }))) << "short " << number << " tag " << tag;
            }
            for (auto number : rational_cases) {
                std::string written = "left from before";
                write_rational_fact_text(written, tag, number);
                EXPECT_EQ(written, exif_fact_text(tag, rationals({ number })))
                    << "rational " << number.numerator << "/" << number.denominator << " tag " << tag;
            }
        }
    }

} // namespace
} // namespace velmora::file_lib
