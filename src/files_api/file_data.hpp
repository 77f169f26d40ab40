#pragma once

#include "file_lib/exif_data.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::files_api {

using unsigned_128 = unsigned __int128;

// One listed file. Owns all of its texts.
struct FileData {
    std::string pathname;
    std::string filename;
    unsigned_128 created = 0; // milliseconds since 1970-01-01 UTC
    std::uint64_t size = 0;
    std::optional<std::string> exif_error;
    std::optional<file_lib::ExifData> exif_data;
};

// Compact JSON writers appending straight into out.
void write_json_string(std::string& out, std::string_view text);
void write_exif_data_json(std::string& out, const file_lib::ExifData& data);
void write_file_data_json(std::string& out, const FileData& file);
void write_file_data_list_json(std::string& out, const std::vector<FileData>& files);
void write_string_list_json(std::string& out, const std::vector<std::string>& texts);

} // namespace velmora::files_api
