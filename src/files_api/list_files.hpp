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

// Given each record as soon as it is made, in the listing's order. The one record is filled
// again for the next file, so what must last is taken out of it before take returns; an answer
// written this way needs no list of records at all.
class FileSink {
public:
    virtual ~FileSink() = default;
    // Before the first record: about how many may come, and about how many bytes their paths
    // hold, so that room for them is made once rather than grown into. For a folder this is a
    // guess from its size, not a count, and may be off either way; a sink that cannot make the
    // room goes on without it.
    virtual void expect(std::size_t files, std::size_t path_bytes) = 0;
    virtual void take(FileData& record) = 0;
};

// The two listings record by record. On a failure the records given so far stand for nothing:
// the error is the whole answer.
Result<void> visit_files_from_dir(std::string_view dir_path, FileSink& sink);
Result<void> visit_files_from_paths(std::span<const std::string_view> paths, FileSink& sink);

} // namespace velmora::files_api
