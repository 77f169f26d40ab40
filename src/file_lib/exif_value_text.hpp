#pragma once

#include "file_lib/exif_tags.hpp"
#include "file_lib/exif_value.hpp"

#include <optional>
#include <string>

namespace velmora::file_lib {

// The text of a field's value; DateTimeOriginal, FocalLengthIn35mmFilm, FNumber and ExposureTime
// have rules of their own, every other tag takes the general text. As there, a text past limit
// bytes is cut after the element that passes it.
std::string exif_value_text(ExifTag tag, const ExifValue& value, std::size_t limit = std::string::npos);

// The ExifData text of a field: exif_value_text, and for Make, Model and LensModel without the
// surrounding quotation marks. Nothing when that text is longer than max_fact_text_bytes.
std::optional<std::string> exif_fact_text(ExifTag tag, const ExifValue& value);
// The same written over out, whose storage is kept; false when the text is too long, and what
// out then holds is no fact.
bool write_exif_fact_text(std::string& out, ExifTag tag, const ExifValue& value);
// write_exif_fact_text of an ASCII value given by its bytes (at most max_value_elements of them),
// without splitting it into pieces first.
bool write_ascii_fact_text(std::string& out, ExifTag tag, std::string_view bytes);
// write_exif_fact_text of a value of one SHORT or of one RATIONAL, as a camera writes its ISO,
// focal length, f-number and exposure time, without building the value; texts this short always fit.
void write_short_fact_text(std::string& out, ExifTag tag, std::uint16_t number);
void write_rational_fact_text(std::string& out, ExifTag tag, Rational number);

} // namespace velmora::file_lib
