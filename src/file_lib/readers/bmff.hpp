#pragma once

#include "file_lib/readers/byte_cursor.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::file_lib::readers {

// A box header of ISO/IEC 14496-12, section 4.2: a 32-bit size, the type, and a 64-bit size
// after it when the first is 1. A size of 0 means the box runs to the end of the file.
struct BoxHeader {
    std::string_view type; // points into the bytes the header was read from
    std::uint64_t size = 0; // of the whole box; 0 for "to the end"
    std::size_t header_size = 0;
};

inline constexpr std::size_t box_header_bytes = 8;
inline constexpr std::size_t large_box_header_bytes = 16;

enum class BoxHeaderError { truncated, invalid_size };

// Reads a box header at the cursor; the size is checked to cover the header, not its parent.
inline std::optional<BoxHeader> read_box_header(ByteCursor& cursor, BoxHeaderError* error = nullptr)
{
    auto set = [&](BoxHeaderError e) {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (cursor.remaining() < box_header_bytes)
        return set(BoxHeaderError::truncated);
    BoxHeader header;
    std::uint64_t size = *cursor.u32();
    header.type = *cursor.four_cc();
    header.header_size = box_header_bytes;
    if (size == 1) {
        auto large = cursor.u64();
        if (!large)
            return set(BoxHeaderError::truncated);
        size = *large;
        header.header_size = large_box_header_bytes;
    }
    if (size != 0 && size < header.header_size)
        return set(BoxHeaderError::invalid_size);
    header.size = size;
    return header;
}

// The brands of an ftyp body (section 4.3): major brand, minor version, then compatible brands.
inline bool has_compatible_brand(Bytes ftyp_body, std::string_view brand)
{
    ByteCursor cursor(ftyp_body);
    if (!cursor.skip(8))
        return false;
    while (auto compatible = cursor.four_cc()) {
        if (*compatible == brand)
            return true;
    }
    return false;
}

} // namespace velmora::file_lib::readers
