/*
 * Derives listing facts from a path or from its attributes: a creation time in milliseconds, the
 * last component of a path, and hidden and system flags that come from the name alone.
 * get_file_name and is_hidden both go through file_name_view, so one rule for the last component
 * serves both.
 */
#include "files_api/file_examine.hpp"

namespace velmora::files_api {

unsigned_128 get_created_time(const platform::FileAttributes& attributes)
{
    if (!attributes.birth || attributes.birth->seconds < 0)
        return 0;
    auto seconds = static_cast<unsigned_128>(attributes.birth->seconds);
    // The multiply is done after the cast, in unsigned_128. The whole milliseconds of the
    // nanosecond part are then added: 12 s and 345678901 ns give 12000 + 345 = 12345.
    return seconds * 1000 + attributes.birth->nanoseconds / 1'000'000;
}

std::string get_file_name(std::string_view path) { return std::string(file_name_view(path)); }

std::string_view file_name_view(std::string_view path)
{
    std::string_view last;
    std::size_t start = 0;
    // Running while start <= size lets a trailing separator yield one last empty component. That
    // component is skipped, so "a/b/" keeps "b", and "/" alone keeps nothing.
    while (start <= path.size()) {
        std::size_t end = path.find(platform::path_separator, start);
        if (end == std::string_view::npos)
            end = path.size();
        auto component = path.substr(start, end - start);
        if (!component.empty() && component != ".")
            last = component;
        start = end + 1;
    }
    // A path whose last kept component is ".." names no file of its own, so it gives an empty
    // name.
    if (last == "..")
        return {};
    return last;
}

bool is_hidden(std::string_view path) { return is_hidden_name(file_name_view(path)); }

bool is_hidden_name(std::string_view name) { return name.starts_with('.'); }

bool is_system(std::string_view) { return false; }

} // namespace velmora::files_api
