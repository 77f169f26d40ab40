#pragma once

#include "file_lib/exif_tags.hpp"
#include "file_lib/exif_value.hpp"

#include <string>

namespace velmora::file_lib {

// The text of a field's value; DateTimeOriginal, FocalLengthIn35mmFilm, FNumber and ExposureTime
// have rules of their own, every other tag takes the general text.
std::string exif_value_text(ExifTag tag, const ExifValue& value);

// The ExifData text of a field: exif_value_text, and for Make, Model and LensModel without the
// surrounding quotation marks.
std::string exif_fact_text(ExifTag tag, const ExifValue& value);

} // namespace velmora::file_lib
