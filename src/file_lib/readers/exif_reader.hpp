#pragma once

#include "common/try.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/tiff.hpp"

namespace velmora::file_lib::readers {

inline constexpr std::size_t container_test_bytes = 4096;

// Every field of an image's TIFF block: the whole file for TIFF, the APP1 Exif segment for
// JPEG, the Exif item for HEIF. The source is read from its start through an 8 KiB buffer; a
// TIFF file's record goes on reading the source for its values, so the source must outlive it.
Result<ExifRecord> read_exif_record(ByteSource& source);

} // namespace velmora::file_lib::readers
