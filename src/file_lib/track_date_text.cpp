/*
 * Turns a creation date, given as a system time or as RFC 3339 text, into the date and time of the
 * machine's zone. Text is parsed to a UTC second plus a leap-second flag; each form then goes
 * through localtime_r and is laid out as "YYYY-MM-DD HH:MM:SS". A thread-local count of live
 * LocalZoneScope objects decides whether tzset runs before each conversion.
 */
#include "file_lib/track_date_text.hpp"

#include "file_lib/ascii_digits.hpp"

#include <array>
#include <cstdio>
#include <ctime>
#include <optional>

namespace velmora::file_lib {

namespace {

    constexpr int leap_second = 60;

    thread_local int zone_scopes = 0;

    constexpr auto digits_at = ascii_digits;

    struct Rfc3339 {
        std::chrono::sys_seconds when; // a leap second is counted as the second before it
        bool is_leap_second = false;
    };

    // RFC 3339, section 5.6: full-date "T" full-time, with an optional fraction and a "Z" or
    // numeric offset. The separator may also be a lower-case "t" or a blank, the "Z" a "z".
    std::optional<Rfc3339> parse_rfc3339(std::string_view text)
    {
        auto year = digits_at(text, 0, 4);
        auto month = digits_at(text, 5, 2);
        auto day = digits_at(text, 8, 2);
        auto hour = digits_at(text, 11, 2);
        auto minute = digits_at(text, 14, 2);
        auto second = digits_at(text, 17, 2);
        if (!year || !month || !day || !hour || !minute || !second)
            return std::nullopt;
        if (text[4] != '-' || text[7] != '-' || text[13] != ':' || text[16] != ':')
            return std::nullopt;
        if (text[10] != 'T' && text[10] != 't' && text[10] != ' ')
            return std::nullopt;

        // A fraction needs at least one digit and must be followed by a zone; its digits are
        // skipped, as only whole seconds are kept. Example: "…00.5Z" moves at from 19 to 21,
        // leaving "Z".
        std::size_t at = 19;
        if (at < text.size() && text[at] == '.') {
            auto fraction_end = text.find_first_not_of("0123456789", at + 1);
            if (fraction_end == std::string_view::npos)
                return std::nullopt;
            if (fraction_end == at + 1)
                return std::nullopt;
            at = fraction_end;
        }

        int offset_minutes = 0;
        auto zone = text.substr(at);
        // Anything but Z must be exactly six bytes, "+hh:mm" or "-hh:mm"; an empty zone fails
        // here.
        if (zone != "Z" && zone != "z") {
            if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':')
                return std::nullopt;
            auto offset_hour = digits_at(zone, 1, 2);
            auto offset_minute = digits_at(zone, 4, 2);
            if (!offset_hour || !offset_minute || *offset_hour > 23 || *offset_minute > 59)
                return std::nullopt;
            offset_minutes = (*offset_hour * 60 + *offset_minute) * (zone[0] == '-' ? -1 : 1);
        }

        std::chrono::year_month_day date { std::chrono::year { *year },
            std::chrono::month { unsigned(*month) }, std::chrono::day { unsigned(*day) } };
        // date.ok() rejects days such as February 30 and month 0; a second of 60 passes only as a
        // leap second.
        if (!date.ok() || *hour > 23 || *minute > 59 || *second > leap_second)
            return std::nullopt;

        bool is_leap = *second == leap_second;
        auto local_clock = std::chrono::hours { *hour } + std::chrono::minutes { *minute }
            + std::chrono::seconds { is_leap ? leap_second - 1 : *second };
        // Local time minus the offset gives UTC: 2024-05-01T08:30:00+08:00 becomes 00:30 UTC, 480
        // minutes earlier.
        auto utc = std::chrono::sys_days { date } + local_clock - std::chrono::minutes { offset_minutes };
        return Rfc3339 { utc, is_leap };
    }

    // Writes over out, keeping its storage; false when the zone rules give no local time.
    bool write_local_text(std::string& out, std::chrono::sys_seconds when, bool is_leap_second)
    {
        // localtime_r need not look at TZ again (POSIX); tzset makes a changed TZ count.
        if (zone_scopes == 0)
            tzset();
        auto seconds = static_cast<std::time_t>(when.time_since_epoch().count());
        std::tm local {};
        if (localtime_r(&seconds, &local) == nullptr)
            return false;
        // The second before a leap second was converted; the flag puts 60 back into the text.
        int shown_second = is_leap_second ? leap_second : local.tm_sec;
        auto year = static_cast<long long>(local.tm_year) + 1900;
        // Every date of a camera or phone has a year of four digits: those are laid out by hand.
        if (year >= 0 && year <= 9999) {
            out.assign("0000-00-00 00:00:00");
            // put writes the last digits of number from right to left into a fixed field: put(0,
            // 2024, 4) sets bytes 3, 2, 1, 0 to '4', '2', '0', '2'.
            auto put = [&](std::size_t at, int number, int digits) {
                for (int i = digits - 1; i >= 0; --i, number /= 10)
                    out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + number % 10);
            };
            put(0, static_cast<int>(year), 4);
            put(5, local.tm_mon + 1, 2);
            put(8, local.tm_mday, 2);
            put(11, local.tm_hour, 2);
            put(14, local.tm_min, 2);
            put(17, shown_second, 2);
            return true;
        }
        // Years outside 0 to 9999, such as negative ones, go through snprintf, where %04lld still
        // gives at least four digits.
        std::array<char, 48> text {};
        int length = std::snprintf(text.data(), text.size(), "%04lld-%02d-%02d %02d:%02d:%02d", year, local.tm_mon + 1,
            local.tm_mday, local.tm_hour, local.tm_min, shown_second);
        out.assign(text.data(), static_cast<std::size_t>(length));
        return true;
    }

    Result<std::string> local_text(std::chrono::sys_seconds when, bool is_leap_second)
    {
        std::string text;
        if (!write_local_text(text, when, is_leap_second))
            return fail(no_local_time);
        return text;
    }

} // namespace

LocalZoneScope::LocalZoneScope()
{
    // The rules are loaded once here; while the count stays above zero on this thread,
    // write_local_text skips tzset.
    tzset();
    ++zone_scopes;
}

// Scopes may nest; only after the last one on a thread ends does tzset run again for each date.
LocalZoneScope::~LocalZoneScope() { --zone_scopes; }

Result<std::string> track_date_text(std::chrono::sys_seconds when)
{
    return local_text(when, false);
}

bool write_track_date_text(std::string& out, std::chrono::sys_seconds when)
{
    return write_local_text(out, when, false);
}

Result<std::string> track_date_text(std::chrono::sys_time<std::chrono::nanoseconds> when)
{
    // floor rounds toward the past, so half a second before the epoch becomes 1969-12-31 23:59:59
    // UTC rather than the epoch.
    return local_text(std::chrono::floor<std::chrono::seconds>(when), false);
}

Result<std::string> track_date_text(std::string_view rfc3339)
{
    auto parsed = parse_rfc3339(rfc3339);
    if (!parsed)
        return fail(invalid_rfc3339_date);
    return local_text(parsed->when, parsed->is_leap_second);
}

} // namespace velmora::file_lib
