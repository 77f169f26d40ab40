/*
 * Tests the turning of an RFC 3339 date-time, or of a point in time, into "YYYY-MM-DD hh:mm:ss" in
 * the local zone. Each case first builds a LocalZone for the named zone, so one instant can come
 * out differently by zone and by the offset in force at that instant. Fractions of a second are
 * dropped toward the earlier second, and every malformed text is refused with the same error
 * message.
 */
#include "file_lib/track_date_text.hpp"
#include "local_zone.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora::file_lib {
namespace {

    using velmora::test::LocalZone;

    using namespace std::chrono;

    // A zone name, the RFC 3339 input and the local text expected in that zone.
    struct ZoneCase {
        const char* zone;
        const char* rfc3339;
        const char* text;
    };

    TEST(TrackDateText, ConvertsToTheLocalZoneWithItsRulesForThatInstant)
    {
        // The offset in the input is applied first, so 05:00 at +05:30 is 23:30 the day before in
        // UTC. Berlin's two cases on 2024-03-31 cross its clock change: at 00:59:59 UTC the offset
        // is still +1 hour, giving 01:59:59, while at 01:00:00 UTC it is +2, giving 03:00:00. A
        // leap second of 60 is kept as written, and lower-case t and z and a space separator are
        // accepted.
        const std::vector<ZoneCase> cases = {
            { "UTC", "2024-05-01T00:30:00+00:00", "2024-05-01 00:30:00" },
            { "Asia/Shanghai", "2024-05-01T00:30:00+00:00", "2024-05-01 08:30:00" },
            { "Asia/Shanghai", "2023-12-31T20:00:00Z", "2024-01-01 04:00:00" },
            { "Europe/Berlin", "2024-01-15T12:00:00+00:00", "2024-01-15 13:00:00" },
            { "Europe/Berlin", "2024-07-15T12:00:00+00:00", "2024-07-15 14:00:00" },
            { "Europe/Berlin", "2024-03-31T00:59:59Z", "2024-03-31 01:59:59" },
            { "Europe/Berlin", "2024-03-31T01:00:00Z", "2024-03-31 03:00:00" },
            { "UTC", "2024-05-01T08:30:00+08:00", "2024-05-01 00:30:00" },
            { "UTC", "2024-04-30T19:30:00-05:00", "2024-05-01 00:30:00" },
            { "UTC", "2024-05-01T05:00:00+05:30", "2024-04-30 23:30:00" },
            { "UTC", "2024-05-01T00:30:00.999999999+00:00", "2024-05-01 00:30:00" },
            { "UTC", "2024-05-01t00:30:00.5z", "2024-05-01 00:30:00" },
            { "UTC", "2024-05-01 00:30:00Z", "2024-05-01 00:30:00" },
            { "UTC", "1904-01-01T00:00:00Z", "1904-01-01 00:00:00" },
            { "UTC", "1969-12-31T23:59:59.9Z", "1969-12-31 23:59:59" },
            { "UTC", "2024-02-29T00:00:00Z", "2024-02-29 00:00:00" },
            { "UTC", "2016-12-31T23:59:60Z", "2016-12-31 23:59:60" },
        };
        for (const auto& c : cases) {
            LocalZone zone(c.zone);
            auto text = track_date_text(std::string_view(c.rfc3339));
            ASSERT_TRUE(text.has_value()) << c.rfc3339 << ": " << text.error();
            EXPECT_EQ(*text, c.text) << c.zone << " " << c.rfc3339;
        }
    }

    TEST(TrackDateText, PointInTimeGivesTheSameTextAsItsRfc3339Form)
    {
        // Half past midnight UTC on 1 May 2024; adding nanoseconds to it gives a point at
        // nanosecond precision.
        constexpr auto may_first = sys_days { year { 2024 } / May / 1 } + 30min;
        struct Case {
            const char* zone;
            sys_time<nanoseconds> when;
            const char* text;
        };
        // Times round down, not toward zero: -1 ns is 23:59:59 on the day before 1970 and
        // -1,000,000,001 ns is 23:59:58, while 999,999,999 ns past the half hour stays at
        // 08:30:00.
        const std::vector<Case> cases = {
            { "UTC", sys_seconds { 0s }, "1970-01-01 00:00:00" },
            { "Asia/Shanghai", may_first, "2024-05-01 08:30:00" },
            { "Asia/Shanghai", may_first + 999'999'999ns, "2024-05-01 08:30:00" },
            { "Europe/Berlin", sys_days { year { 2024 } / July / 15 } + 12h, "2024-07-15 14:00:00" },
            { "UTC", sys_time<nanoseconds> { -1ns }, "1969-12-31 23:59:59" },
            { "UTC", sys_time<nanoseconds> { -1'000'000'001ns }, "1969-12-31 23:59:58" },
        };
        for (const auto& c : cases) {
            LocalZone zone(c.zone);
            EXPECT_EQ(track_date_text(c.when).value_or("failed"), c.text) << c.zone;
        }
        // Years of four digits and those outside them, each written as printf's %04lld writes it.
        const std::vector<std::pair<sys_seconds, const char*>> years = {
            { sys_days { year { 7 } / March / 4 } + 5h + 6min + 7s, "0007-03-04 05:06:07" },
            { sys_days { year { 0 } / January / 1 }, "0000-01-01 00:00:00" },
            { sys_days { year { 9999 } / December / 31 } + 23h + 59min + 59s, "9999-12-31 23:59:59" },
            { sys_days { year { 10000 } / January / 1 }, "10000-01-01 00:00:00" },
            { sys_days { year { -1 } / December / 31 }, "-001-12-31 00:00:00" },
        };
        // Written over a slot that held another date, or a longer text, the same text.
        std::string slot = "a text left from the file before";
        // Year -1 is written "-001" because the minus sign counts toward the width of four, and
        // year 10000 is too wide for it and is written in full.
        for (const auto& [when, text] : years) {
            LocalZone zone("UTC");
            EXPECT_EQ(track_date_text(when).value_or("failed"), text);
            ASSERT_TRUE(write_track_date_text(slot, when));
            EXPECT_EQ(slot, text);
        }
        // On 1 May Berlin is two hours ahead, so 00:30 UTC gives 02:30. The overload taking
        // seconds and the one taking text must agree.
        LocalZone zone("Europe/Berlin");
        EXPECT_EQ(track_date_text(sys_seconds { floor<seconds>(may_first) }).value_or("failed"),
            "2024-05-01 02:30:00");
        EXPECT_EQ(track_date_text(std::string_view("2024-05-01T00:30:00+00:00")).value_or("failed"),
            "2024-05-01 02:30:00");
    }

    TEST(TrackDateText, RefusesTextThatIsNoRfc3339DateTime)
    {
        LocalZone zone("UTC");
        const std::vector<const char*> cases = {
            "",
            "2024-05-01",
            "2024-05-01T00:30:00",
            "2024-05-01T00:30:00+0800",
            "2024-05-01T00:30:00+08",
            "2024-05-01T00:30:00 +08:00",
            "2024-05-01T00:30:00Z ",
            "2024-05-01T00:30:00.Z",
            "2024-05-01T00:30:00.",
            "2024-05-01X00:30:00Z",
            "2024/05/01T00:30:00Z",
            "24-05-01T00:30:00Z",
            "2024-02-30T00:00:00Z",
            "2023-02-29T00:00:00Z",
            "2024-13-01T00:00:00Z",
            "2024-00-01T00:00:00Z",
            "2024-05-01T24:00:00Z",
            "2024-05-01T00:60:00Z",
            "2024-05-01T00:30:61Z",
            "2024-05-01T00:30:00+24:00",
            "2024-05-01T00:30:00+08:60",
            "2024-05-01T0a:30:00Z",
        };
        // Every text is refused with the same message, whatever is wrong: no offset or a compact
        // one, a space before the offset or at the end, an empty fraction, wrong separators, a
        // two-digit year, days that do not exist such as 30 February or 29 February 2023, and
        // hours, minutes, seconds or offsets out of range. A second of 61 is refused, though 60
        // passes in the test above.
        for (auto text : cases) {
            auto result = track_date_text(std::string_view(text));
            ASSERT_FALSE(result.has_value()) << text;
            EXPECT_EQ(result.error(), "invalid RFC 3339 date") << text;
        }
    }

} // namespace
} // namespace velmora::file_lib
