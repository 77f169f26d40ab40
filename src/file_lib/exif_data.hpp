#pragma once

#include <optional>
#include <string>

namespace velmora::file_lib {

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
