#pragma once

#include <string_view>

namespace velmora::main {

// Start-up's fatal failures end the process with this code.
inline constexpr int fatal_exit_code = 101;

// Writes the fatal-error report of a thread to the standard error stream.
void report_fatal(std::string_view thread_name, std::string_view message);

} // namespace velmora::main
