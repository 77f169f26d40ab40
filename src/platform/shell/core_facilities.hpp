#pragma once

#include "platform/shell/facility.hpp"

#include <string>

namespace velmora::shell {

// The version the app facility reports for the shell layer itself.
inline constexpr std::string_view shell_version = "0.1.0";

struct AppInfo {
    std::string name;
    std::string version;
};

Facility app_facility(AppInfo info);
Facility event_facility();
// Gives the page the system's path separator and path-list delimiter.
Facility path_facility();
// A facility the permission set names but this shell does not implement: its granted commands
// are answered with a clear error.
Facility empty_facility(std::string name);

} // namespace velmora::shell
