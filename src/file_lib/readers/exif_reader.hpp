#pragma once

#include "common/try.hpp"
#include "file_lib/readers/buffered_reader.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/tiff.hpp"

namespace velmora::file_lib::readers {

inline constexpr std::size_t container_test_bytes = 4096;

// Every field of an image's TIFF block: the whole file for TIFF, the APP1 Exif segment for
// JPEG, the Exif item for HEIF. The source is read from its start through a buffer of
// image_buffer_bytes; a TIFF file's record goes on reading the source for its values, so the
// source must outlive it.
Result<ExifRecord> read_exif_record(ByteSource& source);

// The same through a reader that stands at the source's start. The record may borrow the reader's
// buffer, which must then outlive it; the reader is of no further use.
// keep, when given, says which fields the record keeps, and room gives their list's storage (see
// parse_tiff).
Result<ExifRecord> read_exif_record(BufferedReader& reader, ByteSource& source, FieldFilter keep = nullptr,
    std::vector<TiffField> room = {});

} // namespace velmora::file_lib::readers
