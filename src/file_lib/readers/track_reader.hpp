#pragma once

#include "common/try.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/media_probe.hpp"
#include "file_lib/readers/uninitialised_bytes.hpp"
#include "file_lib/track_item_text.hpp"

#include <chrono>
#include <optional>

namespace velmora::file_lib::readers {

// What the catalogue takes from a video's container.
struct TrackInfo {
    std::optional<std::chrono::sys_seconds> creation_date;
    std::optional<TrackItem> make;
    std::optional<TrackItem> model;
};

inline constexpr std::size_t max_track_box_bytes = 16 << 20;

// Reads a video whose first bytes, head, the probe has taken; the source stands just after them.
// Every error is a "parse failed: " or "io error: " text.
Result<TrackInfo> read_track(ByteSource& source, Bytes head, MediaKind kind);
// The same with the storage of what is read past the head in room (see TrackInput).
Result<TrackInfo> read_track(ByteSource& source, Bytes head, MediaKind kind, ReadBytes& room);

class TrackInput;
Result<TrackInfo> read_quicktime(TrackInput& input, MediaKind kind);
Result<TrackInfo> read_matroska(TrackInput& input);

// A creation date item's text, ISO 8601 with an offset from UTC ("2024-05-01T08:30:00+0800").
std::optional<std::chrono::sys_seconds> parse_item_date(std::string_view text);

} // namespace velmora::file_lib::readers
