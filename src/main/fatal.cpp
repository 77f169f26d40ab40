/*
 * Formats a thread's fatal error as one block of text, writes it to standard error and flushes at
 * once.
 */
#include "main/fatal.hpp"

#include <cstdio>
#include <string>

namespace velmora::main {

void report_fatal(std::string_view thread_name, std::string_view message)
{
    std::string report = "thread '" + std::string(thread_name) + "' stopped on a fatal error:\n" + std::string(message) + "\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
}

} // namespace velmora::main
