#pragma once

#include "common/try.hpp"
#include "files_api/file_data.hpp"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora::files_api {

// The records of the regular, visible files directly inside dir_path, in the system's order.
Result<std::vector<FileData>> get_files_from_dir(std::string_view dir_path);

// The records of the regular, visible files among paths, in the order given; a single folder is
// listed like an opened one. Any path that cannot be queried fails the whole list.
Result<std::vector<FileData>> get_files_from_paths(std::span<const std::string_view> paths);

// Given each record as soon as it is made, in the listing's order. The one record is filled
// again for the next file, so what must last is taken out of it before the call returns; an
// answer written this way needs no list of records at all.
using FileVisitor = std::function<void(FileData&)>;

// The two listings record by record. On a failure the records given so far stand for nothing:
// the error is the whole answer.
Result<void> visit_files_from_dir(std::string_view dir_path, const FileVisitor& visit);
Result<void> visit_files_from_paths(std::span<const std::string_view> paths, const FileVisitor& visit);

} // namespace velmora::files_api
