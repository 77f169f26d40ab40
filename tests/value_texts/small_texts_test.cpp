/*
 * Tests three text helpers against answers worked out by hand or by a slow reference: UTF-8
 * checking and lossy repair, stripping of double quotes at both ends, and the text of a track
 * item. The UTF-8 test builds its expected answer with by_characters, which walks the text one
 * utf8_step at a time, so any faster path in is_utf8 or to_utf8_lossy must agree with it. The
 * track item test also writes into one reused string, to show that nothing of an earlier, longer
 * value survives a write.
 */
#include "common/utf8.hpp"
#include "file_lib/track_item_text.hpp"
#include "file_lib/trim_quotes.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velmora::file_lib {
namespace {

    // A text checked and made valid character by character, from its first byte: what the
    // functions must give, whatever stretch of ASCII they pass over at once.
    std::pair<bool, std::string> by_characters(std::string_view text)
    {
        bool valid = true;
        std::string out;
        for (std::size_t at = 0; at < text.size();) {
            auto step = utf8_step(text, at);
            valid = valid && step.well_formed;
            // A malformed step is replaced by the fixed three replacement bytes, one set per step
            // however many bytes the step spans; a well-formed step is copied unchanged.
            out.append(step.well_formed ? text.substr(at, step.length) : "\xEF\xBF\xBD");
            at += step.length;
        }
        return { valid, out };
    }

    TEST(Utf8, AsciiStretchesOfEveryLengthBeforeAndAfterOtherBytes)
    {
        const std::vector<std::string> others = { "", "\xC3\xA9", "\xE7\x85\xA7", "\xF0\x9F\x93\xB7", "\xFF", "\x80",
            "\xE7\x85", "\xC3", "\xED\xA0\x80", "\x7F" };
        // Each length from 0 to 17 puts the odd bytes at a different offset after the run of 'a',
        // so a pass over ASCII of any width up to 17 must stop right before them.
        for (std::size_t length = 0; length <= 17; ++length) {
            for (const auto& other : others) {
                // The odd bytes appear twice, before and after the name: one ASCII run ends on
                // them and another starts right after them. With the empty entry the whole text is
                // ASCII. For example, length 3 with the lone 0xFF byte gives "aaa", the byte,
                // "IMG_0001.JPG", the byte.
                auto text = std::string(length, 'a') + other + "IMG_0001.JPG" + other;
                auto [valid, lossy] = by_characters(text);
                EXPECT_EQ(is_utf8(text), valid) << ::testing::PrintToString(text);
                EXPECT_EQ(to_utf8_lossy(text), lossy) << ::testing::PrintToString(text);
            }
        }
    }

    TEST(TrimQuotes, RemovesEveryLeadingAndTrailingQuoteAndNothingElse)
    {
        struct Case {
            std::string text;
            std::string trimmed;
        };
        const std::vector<Case> cases = {
            { "", "" },
            { "Canon", "Canon" },
            { R"("Canon")", "Canon" },
            { R"(""Canon")", "Canon" },
            { R"(")", "" },
            { R"("""")", "" },
            { R"(a"b)", R"(a"b)" },
            { R"("\"ACME\"")", R"(\"ACME\)" },
            { R"( "a" )", R"( "a" )" },
            { R"("照片")", "照片" },
            { R"(Apple", "", "")", R"(Apple", "", )" },
        };
        // Only double quotes at the very ends go. A space before the first quote stops all
        // trimming, backslashes are kept, and the escaped case loses its one leading quote and its
        // two trailing ones, leaving a backslash at each end.
        for (const auto& c : cases)
            EXPECT_EQ(trim_quotes(c.text), c.trimmed) << c.text;
    }

    TEST(TrackItemText, TextAsStoredAndNumbersInDecimal)
    {
        struct Case {
            TrackItem item;
            std::string text;
        };
        const std::vector<Case> cases = {
            { std::string("Apple"), "Apple" },
            { std::string(R"("Apple")"), R"("Apple")" },
            { std::string(" iPhone 15 Pro "), " iPhone 15 Pro " },
            { std::string(), "" },
            { std::int64_t { -5 }, "-5" },
            { std::int64_t { 0 }, "0" },
            { std::numeric_limits<std::int64_t>::min(), "-9223372036854775808" },
            { std::numeric_limits<std::uint64_t>::max(), "18446744073709551615" },
        };
        // Written over a slot that held a longer text before, the same text and nothing of the old one.
        std::string slot = "a text left from the file before, longer than any here";
        // Text items come back as stored, quotes and spaces included, and integers in decimal from
        // the int64 minimum up to the uint64 maximum. write_track_item_text must give the same
        // text through the reused slot.
        for (const auto& c : cases) {
            EXPECT_EQ(track_item_text(c.item), c.text);
            write_track_item_text(slot, c.item);
            EXPECT_EQ(slot, c.text);
        }
    }

} // namespace
} // namespace velmora::file_lib
