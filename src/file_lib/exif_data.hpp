#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace velmora::file_lib {

// The longest text a fact may have. A camera's or phone's values are far shorter, and a file name
// holds at most 255 bytes, so a longer one is of no use to a rule; it can only come from a file
// made to take memory (one value's bytes behind all eight facts, numbers of 309 digits).
inline constexpr std::size_t max_fact_text_bytes = 2048;

// The eight metadata facts of one file; any of them may be absent.
struct ExifData {
    std::optional<std::string> date;
    std::optional<std::string> make;
    std::optional<std::string> camera;
    std::optional<std::string> lens;
    std::optional<std::string> focal_length;
    std::optional<std::string> aperture;
    std::optional<std::string> shutter;
    std::optional<std::string> iso;
};

// Either the metadata or the reason none could be read; exactly one is present.
struct ExifOutcome {
    std::optional<std::string> exif_error;
    std::optional<ExifData> exif_data;
};

} // namespace velmora::file_lib
