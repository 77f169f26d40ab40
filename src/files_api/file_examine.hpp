#pragma once

#include "common/try.hpp"
#include "files_api/file_data.hpp"
#include "platform/fs.hpp"

#include <string>
#include <string_view>

namespace velmora::files_api {

// Whole milliseconds since 1970-01-01 00:00:00 UTC; 0 before then or where no creation time is kept.
unsigned_128 get_created_time(const platform::FileAttributes& attributes);

// Whether the file at path is hidden: here that is a name beginning with a dot, which needs no
// query of the file. The listing's own query of each file is what notices one that has vanished.
bool is_hidden(std::string_view path);
// is_hidden of a path whose last component is name.
bool is_hidden_name(std::string_view name);

// Whether the file at path is a system file: no file is one here, so nothing is queried either.
bool is_system(std::string_view path);

// The last component of path, leaving out empty and "." components; empty when the path has none
// (it ends in "..", or is the root alone).
std::string get_file_name(std::string_view path);

// get_file_name as a view into path.
std::string_view file_name_view(std::string_view path);

} // namespace velmora::files_api
