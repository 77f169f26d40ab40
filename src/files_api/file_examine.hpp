#pragma once

#include "common/try.hpp"
#include "files_api/file_data.hpp"
#include "platform/fs.hpp"

#include <string>
#include <string_view>

namespace velmora::files_api {

// Whole milliseconds since 1970-01-01 00:00:00 UTC; 0 before then or where no creation time is kept.
unsigned_128 get_created_time(const platform::FileAttributes& attributes);

// Whether the file at path is hidden: its name begins with a dot. Queries the path first, so a
// vanished file gives the query's error.
Result<bool> is_hidden(std::string_view path);

// Whether the file at path is a system file; no file is one here. Queries the path as well.
Result<bool> is_system(std::string_view path);

// The last component of path, leaving out empty and "." components; empty when the path has none
// (it ends in "..", or is the root alone).
std::string get_file_name(std::string_view path);

} // namespace velmora::files_api
