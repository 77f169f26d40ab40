/*
 * Checks the wording that found_text gives each kind of JSON value for argument errors, and how
 * float_text writes doubles. found_text falls back on float_text for floating-point values, which
 * is why "-2.5E-3" reads back as "-0.0025".
 */
#include "main/decode_args.hpp"

#include <gtest/gtest.h>

#include <limits>

using nlohmann::json;
using velmora::main::float_text;
using velmora::main::found_text;

namespace {

TEST(FoundText, NamesEveryJsonKind)
{
    const std::pair<const char*, const char*> cases[] = {
        {"null", "null"},
        {"true", "boolean `true`"},
        {"false", "boolean `false`"},
        {"5", "integer `5`"},
        {"0", "integer `0`"},
        {"-42", "integer `-42`"},
        {"18446744073709551615", "integer `18446744073709551615`"},
        {"-9223372036854775808", "integer `-9223372036854775808`"},
        {"1.5", "floating point `1.5`"},
        {"1.0", "floating point `1.0`"},
        {"1e100", "floating point `1e100`"},
        {"-2.5E-3", "floating point `-0.0025`"},
        {R"("")", R"(string "")"},
        {R"("C:\\Pictures")", R"(string "C:\\Pictures")"},
        {R"("say \"hi\"")", R"(string "say \"hi\"")"},
        {R"("a\nb\tc\rd\u0000e")", R"(string "a\nb\tc\rd\0e")"},
        {R"("\u001b\u007f\u0085")", R"(string "\u{1b}\u{7f}\u{85}")"},
        {R"("日本 é/")", R"(string "日本 é/")"},
        {"[]", "sequence"},
        {"[1, 2]", "sequence"},
        {"{}", "map"},
        {R"({"a": 1})", "map"},
    };
    for (const auto& [text, expected] : cases) {
        auto value = json::parse(text, nullptr, false);
        ASSERT_FALSE(value.is_discarded()) << text;
        EXPECT_EQ(found_text(value), expected) << text;
    }
}

TEST(FloatText, ShortestDigitsWithAPointOrAnExponent)
{
    // Each value gets the shortest digits that read back as the same double. A whole number gains
    // ".0", and the exponent form starts at 1e16 and below 1e-5, so 0.00001 stays plain while 1e-6
    // does not. Negative zero keeps its sign.
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"},
        {1.0, "1.0"},
        {1e100, "1e100"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100.0, "100.0"},
        {123456.789, "123456.789"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e16"},
        {1.25e17, "1.25e17"},
        {0.00001, "0.00001"},
        {0.000123, "0.000123"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {-1e-300, "-1e-300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(float_text(value), expected) << expected;
}

} // namespace
