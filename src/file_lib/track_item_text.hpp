#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace velmora::file_lib {

// A container metadata item (make, model) as stored: a text or a whole number.
using TrackItem = std::variant<std::string, std::int64_t, std::uint64_t>;

// The item's text unchanged, a number in decimal.
std::string track_item_text(const TrackItem& item);
// The same written over out, whose storage is kept.
void write_track_item_text(std::string& out, const TrackItem& item);

} // namespace velmora::file_lib
