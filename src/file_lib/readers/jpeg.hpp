#pragma once

#include "common/try.hpp"
#include "file_lib/readers/buffered_reader.hpp"

#include <vector>

namespace velmora::file_lib::readers {

// The TIFF block of a JPEG file's first APP1 "Exif\0\0" segment. The reader stands at the file's
// start; it is left just after that segment.
Result<std::vector<std::byte>> find_jpeg_exif(BufferedReader& reader);

} // namespace velmora::file_lib::readers
