#pragma once

#include "common/try.hpp"
#include "file_lib/exif_data.hpp"
#include "file_lib/readers/tiff.hpp"
#include "file_lib/readers/uninitialised_bytes.hpp"
#include "platform/file_reader.hpp"

#include <string>

namespace velmora::file_lib {

// Reads the metadata of the file at path. Never fails: an unreadable file or block becomes the
// outcome's exif_error.
ExifOutcome read_exif_data(const std::string& path);

// The same for a file that the caller has opened (or failed to open), read from its start on the
// one descriptor. The reader is taken over: the file is closed when this returns.
ExifOutcome read_exif_data(Result<platform::FileReader> opened);

// What reading one file after another uses again, as a listing does: the storage of an image's
// kept fields and of what a video's reading reads past its first bytes, so that a file's reading
// takes no memory of its own. It holds nothing of a file once that file's reading has returned.
struct MetadataRoom {
    std::vector<readers::TiffField> fields;
    readers::ReadBytes track_window;
};

// The same written over a record's pair, whose texts keep their storage from one file to the next.
void read_exif_data(Result<platform::FileReader> opened, std::optional<std::string>& exif_error, std::optional<ExifData>& exif_data);
void read_exif_data(Result<platform::FileReader> opened, std::optional<std::string>& exif_error, std::optional<ExifData>& exif_data,
    MetadataRoom& room);

} // namespace velmora::file_lib
