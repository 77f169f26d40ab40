/*
 * Turns a make or model item into text, a string as it is and either integer alternative in
 * decimal, as a new string or over a caller's one.
 */
#include "file_lib/track_item_text.hpp"

#include <charconv>

namespace velmora::file_lib {

std::string track_item_text(const TrackItem& item)
{
    if (auto text = std::get_if<std::string>(&item))
        return *text;
    if (auto number = std::get_if<std::int64_t>(&item))
        return std::to_string(*number);
    return std::to_string(std::get<std::uint64_t>(item));
}

void write_track_item_text(std::string& out, const TrackItem& item)
{
    if (auto text = std::get_if<std::string>(&item)) {
        out.assign(*text);
        return;
    }
    // 24 bytes hold the longest values, the 20 characters of INT64_MIN and of UINT64_MAX, so
    // to_chars never runs out of room.
    char digits[24];
    auto end = std::holds_alternative<std::int64_t>(item) ? std::to_chars(digits, digits + sizeof digits, std::get<std::int64_t>(item)).ptr
                                                           : std::to_chars(digits, digits + sizeof digits, std::get<std::uint64_t>(item)).ptr;
    out.assign(digits, end);
}

} // namespace velmora::file_lib
