#pragma once

#include <cstdint>

namespace velmora::file_lib {

using ExifTag = std::uint16_t;

// Tag numbers of the fields the catalogue reads (Exif 2.32, section 4.6; TIFF 6.0, section 8).
namespace tags {

    inline constexpr ExifTag make = 0x010F;
    inline constexpr ExifTag model = 0x0110;
    inline constexpr ExifTag exposure_time = 0x829A;
    inline constexpr ExifTag f_number = 0x829D;
    inline constexpr ExifTag photographic_sensitivity = 0x8827;
    inline constexpr ExifTag date_time_original = 0x9003;
    inline constexpr ExifTag focal_length_in_35mm_film = 0xA405;
    inline constexpr ExifTag lens_model = 0xA434;

    // Pointers from a directory to its sub-directories.
    inline constexpr ExifTag exif_ifd_pointer = 0x8769;
    inline constexpr ExifTag gps_ifd_pointer = 0x8825;
    inline constexpr ExifTag interoperability_ifd_pointer = 0xA005;

} // namespace tags

} // namespace velmora::file_lib
