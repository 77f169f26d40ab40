#pragma once

#include "file_lib/exif_value.hpp"

#include <string>

namespace velmora::file_lib {

// The text of a value by its type alone: elements joined by ", ", ASCII pieces quoted with
// escapes, UNDEFINED bytes as one hexadecimal run. Writing stops after the element that takes the
// text past limit bytes: a text longer than limit is cut there.
std::string exif_general_text(const ExifValue& value, std::size_t limit = std::string::npos);
// The same appended to out; limit counts the bytes this call appends.
void append_exif_general_text(std::string& out, const ExifValue& value, std::size_t limit = std::string::npos);
// The general text of an ASCII value given by its bytes, as split_ascii would split them.
void append_ascii_general_text(std::string& out, std::string_view bytes, std::size_t limit);

} // namespace velmora::file_lib
