#pragma once

#include "file_lib/readers/byte_cursor.hpp"

#include <cstddef>
#include <optional>

namespace velmora::file_lib::readers {

inline constexpr std::size_t probe_head_bytes = 128;

// What the one read that starts every file asks for: the probe looks at its first bytes, and the
// readers go on from it. A camera's Exif segment and a phone's movie box at the front nearly
// always lie within it; asking for more would only copy image or sample data that nobody reads.
inline constexpr std::size_t first_read_bytes = 16 * 1024;

enum class MediaKind { jpeg, tiff, heif, heic, quicktime, mp4, three_gpp, matroska, webm };

enum class Verdict { image, track };

Verdict verdict_of(MediaKind kind);

// The kind of a file by its first bytes (at most probe_head_bytes of them), or nothing.
std::optional<MediaKind> classify_head(Bytes head);

} // namespace velmora::file_lib::readers
