/*
 * Compiles and matches shell-style label patterns: '*' for any run, '?' for one character, "[...]"
 * for a set with '!' negation and "a-z" ranges, and '\' to take the next character literally.
 * compile only checks that every set closes and that no escape ends the pattern, and glob_matches
 * relies on both.
 */
#include "config/permission_gate.hpp"

namespace velmora::config {

namespace {

constexpr std::string_view unclosed_set_text = "label pattern has an unclosed [: ";
constexpr std::string_view trailing_escape_text = "label pattern ends in an escape: ";

// The end of the set that starts at pattern[pos] == '[' (the index of its ']'), or npos.
std::size_t set_end(std::string_view pattern, std::size_t pos)
{
    // For "[!]x]" the scan starts after '!', takes the first ']' as a member and returns the index
    // of the second.
    std::size_t i = pos + 1;
    if (i < pattern.size() && pattern[i] == '!')
        ++i;
    if (i < pattern.size() && pattern[i] == ']') // a leading ']' is a member
        ++i;
    for (; i < pattern.size(); ++i)
        if (pattern[i] == ']')
            return i;
    return std::string_view::npos;
}

bool set_matches(std::string_view set, char c)
{
    bool negated = !set.empty() && set.front() == '!';
    if (negated)
        set.remove_prefix(1);
    bool found = false;
    for (std::size_t i = 0; i < set.size(); ++i) {
        // A '-' first or last in the set is literal: in "a-" the range test fails, so 'a' and '-'
        // are compared singly.
        if (i + 2 < set.size() && set[i + 1] == '-') {
            found = found || (c >= set[i] && c <= set[i + 2]);
            i += 2;
        } else {
            found = found || c == set[i];
        }
    }
    return found != negated;
}

bool glob_matches(std::string_view pattern, std::string_view text)
{
    // Iterative matching with one backtrack point for the last '*'.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t star_text = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Only the latest '*' is kept; the text it absorbs grows by one each time the rest of
            // the pattern fails.
            star = p++;
            star_text = t;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t next = p + 1;
            bool ok = false;
            if (pattern[p] == '?') {
                ok = true;
            } else if (pattern[p] == '[') {
                std::size_t end = set_end(pattern, p);
                ok = set_matches(pattern.substr(p + 1, end - p - 1), text[t]);
                next = end + 1;
            } else if (pattern[p] == '\\') {
                ok = pattern[p + 1] == text[t];
                next = p + 2;
            } else {
                ok = pattern[p] == text[t];
            }
            if (ok) {
                p = next;
                ++t;
                continue;
            }
        }
        // Reached on a mismatch or when the pattern ends before the text; "a*c" against "abbc"
        // retries with the star taking "b", then "bb", and then matches.
        if (star == std::string_view::npos)
            return false;
        p = star + 1;
        t = ++star_text;
    }
    // Trailing stars match the empty rest, so "ab*" matches "ab", while an empty pattern matches
    // only empty text.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

Result<LabelPattern> LabelPattern::compile(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            if (i + 1 == pattern.size())
                return fail(std::string(trailing_escape_text) + std::string(pattern));
            // The escaped character is stepped over, so "\[" never starts a set.
            ++i;
        } else if (pattern[i] == '[') {
            std::size_t end = set_end(pattern, i);
            if (end == std::string_view::npos)
                return fail(std::string(unclosed_set_text) + std::string(pattern));
            i = end;
        }
    }
    return LabelPattern(std::string(pattern));
}

bool LabelPattern::matches(std::string_view label) const
{
    return glob_matches(m_text, label);
}

} // namespace velmora::config
