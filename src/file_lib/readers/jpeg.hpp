#pragma once

#include "common/try.hpp"
#include "file_lib/readers/buffered_reader.hpp"

namespace velmora::file_lib::readers {

// The TIFF block of a JPEG file's first APP1 "Exif\0\0" segment, as a view into the reader's
// buffer that lasts until the reader's next call; the buffer must hold image_buffer_bytes. The
// reader stands at the file's start; it is left just after that segment.
Result<Bytes> find_jpeg_exif(BufferedReader& reader);

} // namespace velmora::file_lib::readers
