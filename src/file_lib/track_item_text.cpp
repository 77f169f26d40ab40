#include "file_lib/track_item_text.hpp"

namespace velmora::file_lib {

std::string track_item_text(const TrackItem& item)
{
    if (auto text = std::get_if<std::string>(&item))
        return *text;
    if (auto number = std::get_if<std::int64_t>(&item))
        return std::to_string(*number);
    return std::to_string(std::get<std::uint64_t>(item));
}

} // namespace velmora::file_lib
