#pragma once

#include <string>

namespace velmora::platform {

// The system's message for an error code, then " (os error N)": the form every failed file
// operation reaches the page in. On Linux the message is strerror's text for errno.
std::string os_error_text(int code);

// os_error_text(errno), read at the call.
std::string last_os_error_text();

} // namespace velmora::platform
