#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace velmora::test {

// Sets TZ for one test and puts the previous value back afterwards. It does not call tzset on
// the way in: the code under test must load the zone rules itself.
class LocalZone {
public:
    explicit LocalZone(const char* zone)
    {
        if (auto old = std::getenv("TZ"))
            m_previous = old;
        setenv("TZ", zone, 1);
    }
    ~LocalZone()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace velmora::test
