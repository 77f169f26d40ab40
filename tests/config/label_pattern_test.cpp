/*
 * Checks LabelPattern, the glob matcher for window and webview labels. compile() yields either a
 * pattern whose matches() tests a whole label case-sensitively, or an error that names the problem
 * and quotes the pattern.
 */
#include "config/permission_gate.hpp"

#include <gtest/gtest.h>

namespace velmora::config {
namespace {

TEST(LabelPattern, MatchesWholeLabels)
{
    struct MatchCase {
        std::string_view pattern;
        std::string_view label;
        bool matches;
    };
    // * matches any run of characters, including none, and ? matches exactly one. [..] matches one
    // character from a set or a range such as a-c, and [! matches one character outside it. A
    // leading ] inside brackets is literal, and a backslash makes the next character literal. A
    // pattern must cover the whole label, so "main" fails on "main2" and on "xmain".
    const MatchCase cases[] = {
        {"main", "main", true},     {"main", "Main", false},     {"main", "main2", false},
        {"main", "mai", false},     {"main", "", false},         {"main", "xmain", false},
        {"*", "", true},            {"*", "anything", true},     {"win-*", "win-1", true},
        {"win-*", "win", false},    {"*-end", "a-b-end", true},  {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false}, {"ma?n", "main", true},      {"ma?n", "man", false},
        {"[mn]ain", "nain", true},  {"[mn]ain", "pain", false},  {"[!m]ain", "pain", true},
        {"[!m]ain", "main", false}, {"[a-c]x", "bx", true},      {"[a-c]x", "dx", false},
        {"[]]", "]", true},         {"a\\*b", "a*b", true},      {"a\\*b", "axb", false},
    };
    for (const auto& c : cases) {
        auto pattern = LabelPattern::compile(c.pattern);
        ASSERT_TRUE(pattern.has_value()) << c.pattern;
        EXPECT_EQ(pattern->matches(c.label), c.matches) << c.pattern << " / " << c.label;
    }
}

TEST(LabelPattern, RefusesPatternsThatDoNotCompile)
{
    // An unclosed bracket, including one after !, is refused, and so is a trailing backslash; each
    // message ends with the pattern text.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"main[", "label pattern has an unclosed [: main["},
        {"[!", "label pattern has an unclosed [: [!"},
        {"main\\", "label pattern ends in an escape: main\\"},
    };
    for (const auto& [pattern, error] : cases) {
        auto compiled = LabelPattern::compile(pattern);
        ASSERT_FALSE(compiled.has_value()) << pattern;
        EXPECT_EQ(compiled.error(), error);
    }
}

} // namespace
} // namespace velmora::config
