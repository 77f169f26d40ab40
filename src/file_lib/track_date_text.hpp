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

// The same from an RFC 3339 date-time with its offset, such as 2024-05-01T00:30:00+00:00.
Result<std::string> track_date_text(std::string_view rfc3339);

} // namespace velmora::file_lib
