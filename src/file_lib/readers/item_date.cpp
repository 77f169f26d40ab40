/*
 * Turns an ISO 8601 date-time with a required offset, such as "2021-06-01T12:00:00+02:00", into
 * UTC seconds. The fixed fields are read at set positions, any fraction of a second is checked and
 * dropped, and the offset is subtracted from the local time.
 */
#include "file_lib/readers/track_reader.hpp"

#include "file_lib/ascii_digits.hpp"

#include <optional>

namespace velmora::file_lib::readers {

namespace {

constexpr auto digits = ascii_digits;

// The offset after the time: "Z", or a sign with hours and minutes, with or without a colon
// (ISO 8601 allows both; Apple writes the basic form).
std::optional<int> offset_seconds(std::string_view text)
{
    if (text == "Z" || text == "z")
        return 0;
    // "+hhmm" has 5 characters and "+hh:mm" has 6.
    if (text.size() != 5 && text.size() != 6)
        return std::nullopt;
    if (text[0] != '+' && text[0] != '-')
        return std::nullopt;
    auto hours = digits(text, 1, 2);
    auto minutes = digits(text, text.size() == 6 ? 4 : 3, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59 || (text.size() == 6 && text[3] != ':'))
        return std::nullopt;
    // For example, "+02:00" gives 7200 and "-0530" gives -19800.
    int seconds = (*hours * 60 + *minutes) * 60;
    return text[0] == '-' ? -seconds : seconds;
}

} // namespace

std::optional<std::chrono::sys_seconds> parse_item_date(std::string_view text)
{
    using namespace std::chrono;
    auto year = digits(text, 0, 4);
    auto month = digits(text, 5, 2);
    auto day = digits(text, 8, 2);
    auto hour = digits(text, 11, 2);
    auto minute = digits(text, 14, 2);
    auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // A second of 60 allows a leap second; it simply rolls into the next minute.
    if (*hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    year_month_day date { std::chrono::year { *year }, std::chrono::month { static_cast<unsigned>(*month) },
        std::chrono::day { static_cast<unsigned>(*day) } };
    // Rejects days that do not exist, such as February 30.
    if (!date.ok())
        return std::nullopt;

    // 19 is the length of the fixed "YYYY-MM-DDTHH:MM:SS" part.
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        auto fraction_start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == fraction_start)
            return std::nullopt;
    }
    // An empty remainder fails here, so a time without an offset is rejected.
    auto offset = offset_seconds(text.substr(at));
    if (!offset)
        return std::nullopt;
    auto local = sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second);
    // For example, 12:00 at +02:00 gives 10:00 UTC.
    return local - seconds(*offset);
}

} // namespace velmora::file_lib::readers
