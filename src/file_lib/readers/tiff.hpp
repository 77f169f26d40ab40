#pragma once

#include "common/try.hpp"
#include "file_lib/exif_tags.hpp"
#include "file_lib/exif_value.hpp"
#include "file_lib/readers/byte_cursor.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::file_lib::readers {

// The directory kind a field stands in (Exif 2.32, section 4.6.3).
enum class TagGroup : std::uint8_t { tiff, exif, gps, interop };

// One directory entry (TIFF 6.0, section 2: tag, type, count, value or offset). The value is
// decoded only when looked up, so a block with many fields costs no more than its entries.
struct TiffField {
    std::uint8_t ifd_number;
    TagGroup group;
    ExifTag tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint64_t value_field_offset; // of the entry's four-byte value field
    std::uint64_t value_position; // where the value's bytes start
};

// Every field of one TIFF block, in the order they were read.
class ExifRecord {
public:
    ExifRecord(std::vector<std::byte> block, ByteOrder order, std::vector<TiffField> fields)
        : m_block(std::move(block))
        , m_order(order)
        , m_fields(std::move(fields))
    {
    }

    // The value of the primary image's field with this group and tag; of a tag read twice, the
    // entry read last.
    std::optional<ExifValue> lookup(TagGroup group, ExifTag tag) const;
    const std::vector<TiffField>& fields() const { return m_fields; }
    ExifValue value_of(const TiffField& field) const;

private:
    std::vector<std::byte> m_block;
    ByteOrder m_order;
    std::vector<TiffField> m_fields;
};

inline constexpr std::size_t max_ifd_chain = 8;
inline constexpr std::size_t max_tiff_fields = 1 << 20;

Result<ExifRecord> parse_tiff(std::vector<std::byte> block);

} // namespace velmora::file_lib::readers
