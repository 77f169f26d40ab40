/*
 * Checks shortest_decimal for double and float: it writes the fewest digits that read back to the
 * same value at that width, in positional form with no exponent. Large magnitudes are therefore
 * padded with zeros, and tiny ones get leading zeros after the point. Whole numbers drop the
 * point, zero keeps its sign, infinities print as inf and -inf, and NaN of either sign prints as
 * NaN. One test also compares against std::to_chars in fixed format over many rational quotients.
 */
#include "file_lib/shortest_decimal.hpp"

#include <charconv>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velmora::file_lib {
namespace {

    template<typename Float> struct DecimalCase {
        Float value;
        std::string text;
    };

    // Builds the long zero runs the expected texts need, such as 21 zeros after 1 for 1e21.
    std::string zeros(std::size_t count)
    {
        return std::string(count, '0');
    }

    TEST(ShortestDecimal, DoubleIsShortestRoundTripWithoutExponent)
    {
        const std::vector<DecimalCase<double>> cases = {
            { 0.1, "0.1" },
            { 0.5, "0.5" },
            { 2.0, "2" },
            { 250.0, "250" },
            { 1.0 / 3.0, "0.3333333333333333" },
            { 1000.0 / 3.0, "333.3333333333333" },
            { 0.1 + 0.2, "0.30000000000000004" },
            { 1e-7, "0.0000001" },
            { 1.5e-7, "0.00000015" },
            { 123.456, "123.456" },
            { -1.5, "-1.5" },
            { 1e16, "10000000000000000" },
            { 1e21, "1" + zeros(21) },
            { 1.25e22, "125" + zeros(20) },
            { 0.0, "0" },
            { -0.0, "-0" },
            { std::numeric_limits<double>::denorm_min(), "0." + zeros(323) + "5" },
            { std::numeric_limits<double>::max(), "17976931348623157" + zeros(292) },
            { std::numeric_limits<double>::infinity(), "inf" },
            { -std::numeric_limits<double>::infinity(), "-inf" },
            { std::numeric_limits<double>::quiet_NaN(), "NaN" },
            { -std::numeric_limits<double>::quiet_NaN(), "NaN" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(shortest_decimal(c.value), c.text);
    }

    // The quotients of a camera's rationals, the way f-numbers and exposure times are read, against
    // the standard's own shortest positional form; near-misses of short decimals are among them.
    TEST(ShortestDecimal, QuotientsMatchTheStandardShortestForm)
    {
        // std::to_chars in fixed format without a precision gives the shortest digits that
        // round-trip, so it serves as the reference; the 400-byte buffer holds every value used
        // here.
        auto standard = [](double value) {
            char text[400];
            return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
        };
        std::vector<double> values;
        // 401 numerators over 10 denominators give 4010 quotients. Division by 3 and 7 repeats
        // without end in decimal, while 1024 is a power of two and divides exactly.
        for (std::uint32_t numerator = 0; numerator <= 400; ++numerator) {
            for (std::uint32_t denominator : { 1u, 3u, 7u, 10u, 100u, 1000u, 1024u, 10000u, 100000u, 1000000u })
                values.push_back(static_cast<double>(numerator) / denominator);
        }
        for (double value : { 0.1 + 0.2, 1e-5, 9.99999, 12345678901.5, 99999999999.0, 1e11, 0.30000000000000004, 2.8000000000000003 })
            values.push_back(value);
        for (double value : values) {
            EXPECT_EQ(shortest_decimal(value), standard(value)) << value;
            // The negative must be the positive text with a minus in front, so a zero numerator
            // asks for -0.
            EXPECT_EQ(shortest_decimal(-value), "-" + standard(value)) << value;
        }
    }

    TEST(ShortestDecimal, FloatUsesDigitsOfItsOwnWidth)
    {
        // Floats print their own shortest digits, so 1/3 gives 0.33333334, not the digits of the
        // nearest double.
        const std::vector<DecimalCase<float>> cases = {
            { 0.1f, "0.1" },
            { 1.0f / 3.0f, "0.33333334" },
            { 2.5f, "2.5" },
            { 16777216.0f, "16777216" },
            { 1e-7f, "0.0000001" },
            { 1e21f, "1" + zeros(21) },
            { std::numeric_limits<float>::max(), "34028235" + zeros(31) },
            { std::numeric_limits<float>::denorm_min(), "0." + zeros(44) + "1" },
            { -0.0f, "-0" },
            { std::numeric_limits<float>::infinity(), "inf" },
            { -std::numeric_limits<float>::infinity(), "-inf" },
            { std::numeric_limits<float>::quiet_NaN(), "NaN" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(shortest_decimal(c.value), c.text);
    }

} // namespace
} // namespace velmora::file_lib
