#pragma once

#include "common/try.hpp"
#include "file_lib/readers/buffered_reader.hpp"

#include <vector>

namespace velmora::file_lib::readers {

inline constexpr std::uint64_t max_meta_box_bytes = 16 << 20;
inline constexpr std::uint64_t max_heif_exif_bytes = 16 << 20;
inline constexpr std::uint64_t max_ftyp_bytes = 4096;

// The TIFF block of a HEIF file's Exif item (ISO/IEC 23008-12, annex A), found through the meta
// box's item information and item location boxes.
Result<std::vector<std::byte>> find_heif_exif(BufferedReader& reader);

} // namespace velmora::file_lib::readers
