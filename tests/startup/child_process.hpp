#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

struct ChildOutcome {
    int exit_code = -1; // -1 when the child did not exit on its own
    std::string error_output;
};

// Environment changes for a child: a value sets a variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Runs program with the current environment changed by changes; kills it after timeout.
ChildOutcome run_child(const std::string& program, const EnvChanges& changes, std::chrono::seconds timeout);

// A private X server for the tests that need a display; its number is chosen by the server.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return m_display; }

private:
    int m_pid = -1;
    std::string m_display;
};

} // namespace velmora::test
