#pragma once

#include "file_lib/exif_data.hpp"

#include <string>

namespace velmora::file_lib {

// Reads the metadata of the file at path. Never fails: an unreadable file or block becomes the
// outcome's exif_error.
ExifOutcome read_exif_data(const std::string& path);

} // namespace velmora::file_lib
