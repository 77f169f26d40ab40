#include "file_lib/track_item_text.hpp"
#include "file_lib/trim_quotes.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velmora::file_lib {
namespace {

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
        for (const auto& c : cases) {
            EXPECT_EQ(track_item_text(c.item), c.text);
            write_track_item_text(slot, c.item);
            EXPECT_EQ(slot, c.text);
        }
    }

} // namespace
} // namespace velmora::file_lib
