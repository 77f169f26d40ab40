#pragma once

#include <string>
#include <string_view>

namespace velmora::file_lib {

// The text without all of its leading and all of its trailing quotation marks.
std::string trim_quotes(std::string_view text);
// The same, in place.
void trim_quotes_in_place(std::string& text);

} // namespace velmora::file_lib
