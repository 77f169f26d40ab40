#pragma once

#include "file_lib/readers/byte_cursor.hpp"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

using ByteVector = std::vector<std::byte>;
using file_lib::readers::ByteOrder;

ByteVector bytes_of(std::string_view text);
ByteVector operator+(ByteVector a, const ByteVector& b);
void put_be(ByteVector& out, std::uint64_t value, std::size_t width);
ByteVector be16(std::uint16_t value);
ByteVector be32(std::uint32_t value);
ByteVector be64(std::uint64_t value);

// TIFF 6.0 blocks: directories laid out after the header, values over four bytes after them.
class TiffBuilder {
public:
    explicit TiffBuilder(ByteOrder order = ByteOrder::big)
        : m_order(order)
    {
    }

    std::size_t directory();
    void entry(std::size_t dir, std::uint16_t tag, std::uint16_t type, std::uint32_t count, ByteVector value);
    // An entry whose value field holds offset as given, whatever lies there.
    void entry_at(std::size_t dir, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t offset);
    void ascii(std::size_t dir, std::uint16_t tag, std::string_view text_with_nul);
    void shorts(std::size_t dir, std::uint16_t tag, std::initializer_list<std::uint16_t> values);
    void rational(std::size_t dir, std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator);
    void pointer(std::size_t dir, std::uint16_t tag, std::size_t target);
    void next(std::size_t dir, std::size_t target);
    void next_raw(std::size_t dir, std::uint32_t offset) { m_dirs[dir].next_raw = offset; }
    void first_offset(std::uint32_t offset) { m_first_raw = offset; }
    // Where build() lays the directory.
    std::uint32_t offset_of(std::size_t dir) const;
    ByteVector build() const;

private:
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        ByteVector value;
        std::optional<std::uint32_t> raw_offset;
        std::optional<std::size_t> points_to;
    };
    struct Dir {
        std::vector<Entry> entries;
        std::optional<std::size_t> next;
        std::optional<std::uint32_t> next_raw;
    };

    void put(ByteVector& out, std::uint64_t value, std::size_t width) const;
    ByteVector number(std::uint64_t value, std::size_t width) const;

    ByteOrder m_order;
    std::vector<Dir> m_dirs;
    std::optional<std::uint32_t> m_first_raw;
};

// JPEG files as a run of segments (ITU-T T.81, annex B).
ByteVector jpeg_segment(std::uint8_t marker, const ByteVector& data);
ByteVector jpeg_exif_segment(const ByteVector& tiff);
ByteVector jpeg_soi();
ByteVector jpeg_eoi();

// ISO/IEC 14496-12 boxes.
ByteVector box(std::string_view type, const ByteVector& body);
ByteVector full_box(std::string_view type, std::uint8_t version, const ByteVector& body);
ByteVector ftyp(std::string_view major, std::initializer_list<std::string_view> compatible);

// RFC 8794 elements, with a one-byte size when it fits, else eight bytes.
ByteVector ebml_element(std::uint32_t id, const ByteVector& body);
ByteVector ebml_unknown_size(std::uint32_t id, const ByteVector& body);
ByteVector ebml_header(std::string_view doc_type);

// A TIFF block whose fields named by fact_tags (of IFD0 for Make and Model, else of the Exif
// directory) all point at one value of count elements of type, whose bytes, value, end the block.
// The value may be shorter than count says: a file made sparse past it holds the rest.
ByteVector shared_value_tiff(const std::vector<std::uint16_t>& fact_tags, std::uint16_t type, std::uint32_t count,
    const ByteVector& value, ByteOrder order = ByteOrder::big);

// The eight fact tags, to make every fact point at the same bytes.
extern const std::vector<std::uint16_t> all_fact_tags;

// A TIFF block whose pointers fan out: IFD0 holds Make "Canon", exif_pointers Exif pointers to
// one Exif directory and gps_pointers GPS pointers to one GPS directory, both lying past the
// first 16 KiB. The Exif directory holds DateTimeOriginal 2024:05:01 08:30:00, LensModel "fan"
// and interop_pointers Interop pointers to one empty directory; the GPS one GPSLatitudeRef "N".
struct FanOut {
    std::size_t exif_pointers;
    std::size_t gps_pointers;
    std::size_t interop_pointers;
};
struct FanOutBlock {
    ByteVector bytes;
    std::uint32_t exif_offset;
    std::uint32_t gps_offset;
    std::uint32_t interop_offset;
};
FanOutBlock fan_out_tiff(FanOut shape, ByteOrder order = ByteOrder::big);

// A small TIFF block with Make and an Exif directory holding DateTimeOriginal.
ByteVector sample_tiff(std::string_view make = "Canon", std::string_view date = "2024:05:01 08:30:00");

} // namespace velmora::test
