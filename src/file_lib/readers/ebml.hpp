#pragma once

#include "file_lib/readers/byte_cursor.hpp"

#include <bit>
#include <cstdint>
#include <optional>

namespace velmora::file_lib::readers {

// An element header of RFC 8794 (EBML), sections 4 to 6: a variable-length identifier of 1 to 4
// bytes that keeps its length marker, then a variable-length data size of 1 to 8 bytes.
struct ElementHeader {
    std::uint32_t id = 0;
    std::uint64_t size = 0;
    bool unknown_size = false; // every data bit 1: the element runs to its parent's end
    std::size_t header_size = 0;
};

inline constexpr std::size_t max_element_id_bytes = 4;
inline constexpr std::size_t max_element_size_bytes = 8;
inline constexpr std::size_t max_element_header_bytes = max_element_id_bytes + max_element_size_bytes;

// The length of a variable-length integer by its first byte's leading zeros, or 0 when too long.
inline std::size_t vint_length(std::uint8_t first, std::size_t limit)
{
    auto length = static_cast<std::size_t>(std::countl_zero(first)) + 1;
    return length <= limit ? length : 0;
}

inline std::optional<ElementHeader> read_element_header(ByteCursor& cursor)
{
    auto start = cursor.position();
    auto first = cursor.u8();
    if (!first)
        return std::nullopt;
    auto id_length = vint_length(*first, max_element_id_bytes);
    if (id_length == 0)
        return std::nullopt;
    auto id_rest = cursor.unsigned_of(id_length - 1);
    if (!id_rest)
        return std::nullopt;
    ElementHeader header;
    header.id = static_cast<std::uint32_t>((std::uint64_t { *first } << (8 * (id_length - 1))) | *id_rest);

    auto size_first = cursor.u8();
    if (!size_first)
        return std::nullopt;
    auto size_length = vint_length(*size_first, max_element_size_bytes);
    if (size_length == 0)
        return std::nullopt;
    auto size_rest = cursor.unsigned_of(size_length - 1);
    if (!size_rest)
        return std::nullopt;
    auto marker_bits = 8 - size_length;
    std::uint64_t high = *size_first & ((1u << marker_bits) - 1);
    header.size = (high << (8 * (size_length - 1))) | *size_rest;
    auto all_ones = (std::uint64_t { 1 } << (7 * size_length)) - 1;
    header.unknown_size = header.size == all_ones;
    header.header_size = cursor.position() - start;
    return header;
}

} // namespace velmora::file_lib::readers
