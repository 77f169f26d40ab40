#pragma once

#include "file_lib/exif_value.hpp"

#include <string>

namespace velmora::file_lib {

// The text of a value by its type alone: elements joined by ", ", ASCII pieces quoted with
// escapes, UNDEFINED bytes as one hexadecimal run.
std::string exif_general_text(const ExifValue& value);

} // namespace velmora::file_lib
