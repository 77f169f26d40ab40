#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora::file_lib {

// A fixed-width run of ASCII digits at text[at, at + width) as a number, or nothing.
inline std::optional<int> ascii_digits(std::string_view text, std::size_t at, std::size_t width)
{
    if (at > text.size() || width > text.size() - at)
        return std::nullopt;
    int number = 0;
    for (char c : text.substr(at, width)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace velmora::file_lib
