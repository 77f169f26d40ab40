#pragma once

#include "common/try.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace velmora::file_lib {

inline constexpr char invalid_rfc3339_date[] = "invalid RFC 3339 date";
inline constexpr char no_local_time[] = "no local time for the date";

// A video's creation date as local date and time, "%Y-%m-%d %H:%M:%S" in the machine's zone (TZ
// respected), any fraction of a second dropped.
Result<std::string> track_date_text(std::chrono::sys_seconds when);
Result<std::string> track_date_text(std::chrono::sys_time<std::chrono::nanoseconds> when);
// track_date_text written over out, whose storage is kept; false where that fails, and what out
// then holds is no date.
bool write_track_date_text(std::string& out, std::chrono::sys_seconds when);

// While one lives on a thread, the texts made there use the zone rules loaded when it was made,
// rather than loading them again for every date: a listing holds one for its whole run. Outside
// one, each text loads them again, so that a changed TZ counts.
class LocalZoneScope {
public:
    LocalZoneScope();
    ~LocalZoneScope();
    LocalZoneScope(const LocalZoneScope&) = delete;
    LocalZoneScope& operator=(const LocalZoneScope&) = delete;
};

// The same from an RFC 3339 date-time with its offset, such as 2024-05-01T00:30:00+00:00.
Result<std::string> track_date_text(std::string_view rfc3339);

} // namespace velmora::file_lib
