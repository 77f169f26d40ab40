#pragma once

#include "common/try.hpp"
#include "files_api/file_data.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace velmora::files_api {

// The records of the regular, visible files directly inside dir_path, in the system's order.
Result<std::vector<FileData>> get_files_from_dir(std::string_view dir_path);

// The records of the regular, visible files among paths, in the order given; a single folder is
// listed like an opened one. Any path that cannot be queried fails the whole list.
Result<std::vector<FileData>> get_files_from_paths(std::span<const std::string_view> paths);

} // namespace velmora::files_api
