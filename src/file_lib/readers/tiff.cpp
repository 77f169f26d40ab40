#include "file_lib/readers/tiff.hpp"

#include "file_lib/readers/reader_errors.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace velmora::file_lib::readers {

namespace {

constexpr std::uint16_t forty_two = 42;
constexpr std::size_t header_bytes = 8;
constexpr std::size_t entry_bytes = 12;
constexpr std::size_t inline_value_bytes = 4;
constexpr std::uint16_t type_long = 4;
constexpr std::uint16_t type_ifd = 13; // TIFF Technical Note 1: a LONG that points at a directory

// Element sizes of the TIFF 6.0 field types 1 to 12 (section 2, "Types"); 0 for any other code.
constexpr std::array<std::uint8_t, 13> type_sizes { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8 };

std::uint64_t element_size(std::uint16_t type) { return type < type_sizes.size() ? type_sizes[type] : 0; }

struct SubDirectory {
    ExifTag pointer;
    TagGroup from;
    TagGroup to;
};

// Exif 2.32, section 4.6.3: the pointers from IFD0 to the Exif and GPS directories, and from the
// Exif directory to the Interoperability directory.
constexpr std::array<SubDirectory, 3> sub_directories { {
    { tags::exif_ifd_pointer, TagGroup::tiff, TagGroup::exif },
    { tags::gps_ifd_pointer, TagGroup::tiff, TagGroup::gps },
    { tags::interoperability_ifd_pointer, TagGroup::exif, TagGroup::interop },
} };

class TiffParser {
public:
    TiffParser(Bytes block, ByteOrder order)
        : m_cursor(block, order)
    {
    }

    Result<void> parse_chain(std::uint32_t first_offset)
    {
        std::uint64_t offset = first_offset;
        for (std::size_t number = 0; offset != 0; ++number) {
            if (number == max_ifd_chain)
                return fail(errors::ifd_count_limit);
            offset = TRY(parse_directory(offset, static_cast<std::uint8_t>(number), TagGroup::tiff));
        }
        return {};
    }

    std::vector<TiffField> take_fields() { return std::move(m_fields); }

private:
    // Reads one directory and the sub-directories it points to; gives its next-directory offset.
    Result<std::uint32_t> parse_directory(std::uint64_t offset, std::uint8_t number, TagGroup group)
    {
        if (!m_cursor.seek(offset) || m_cursor.remaining() < 2)
            return fail(errors::truncated_ifd_count);
        auto count = *m_cursor.u16();
        if (static_cast<std::uint64_t>(count) * entry_bytes > m_cursor.remaining())
            return fail(errors::truncated_ifd);
        auto entries_start = m_cursor.position();
        auto next_position = entries_start + count * entry_bytes;
        for (std::size_t i = 0; i < count; ++i)
            TRY(parse_entry(entries_start + i * entry_bytes, number, group));
        m_cursor.seek(next_position);
        return or_fail(m_cursor.u32(), errors::truncated_next_ifd);
    }

    Result<void> parse_entry(std::size_t at, std::uint8_t number, TagGroup group)
    {
        if (m_fields.size() == max_tiff_fields)
            return fail(errors::too_many_fields);
        m_cursor.seek(at);
        TiffField field {};
        field.ifd_number = number;
        field.group = group;
        field.tag = *m_cursor.u16();
        field.type = *m_cursor.u16();
        field.count = *m_cursor.u32();
        field.value_field_offset = at + 8;
        field.value_position = field.value_field_offset;
        auto value_bytes = element_size(field.type) * field.count;
        if (value_bytes > inline_value_bytes) {
            std::uint64_t value_offset = *m_cursor.u32();
            if (value_offset > m_cursor.size() || value_bytes > m_cursor.size() - value_offset)
                return fail(errors::truncated_field_value);
            field.value_position = value_offset;
        }
        m_fields.push_back(field);

        for (auto const& sub : sub_directories) {
            if (sub.from != group || sub.pointer != field.tag)
                continue;
            if ((field.type != type_long && field.type != type_ifd) || field.count != 1)
                return fail(errors::invalid_pointer);
            m_cursor.seek(field.value_field_offset);
            auto sub_offset = *m_cursor.u32();
            auto next = TRY(parse_directory(sub_offset, number, sub.to));
            if (next != 0)
                return fail(errors::unexpected_next_ifd);
        }
        return {};
    }

    ByteCursor m_cursor;
    std::vector<TiffField> m_fields;
};

template<typename T>
std::vector<T> read_elements(ByteCursor& cursor, std::uint32_t count, auto read_one)
{
    std::vector<T> elements;
    elements.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        elements.push_back(read_one(cursor));
    return elements;
}

} // namespace

Result<ExifRecord> parse_tiff(std::vector<std::byte> block)
{
    if (block.size() < header_bytes)
        return fail(errors::truncated_tiff_header);
    ByteCursor cursor(block);
    auto mark = as_text(*cursor.take(2));
    ByteOrder order;
    if (mark == "II")
        order = ByteOrder::little;
    else if (mark == "MM")
        order = ByteOrder::big;
    else
        return fail(errors::invalid_byte_order);
    cursor.set_order(order);
    if (*cursor.u16() != forty_two)
        return fail(errors::invalid_forty_two);
    auto first_offset = *cursor.u32();

    TiffParser parser(block, order);
    TRY(parser.parse_chain(first_offset));
    return ExifRecord(std::move(block), order, parser.take_fields());
}

std::optional<ExifValue> ExifRecord::lookup(TagGroup group, ExifTag tag) const
{
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
        if (it->ifd_number == 0 && it->group == group && it->tag == tag)
            return value_of(*it);
    }
    return std::nullopt;
}

// Every value's bytes were checked to lie within the block when its entry was read.
ExifValue ExifRecord::value_of(const TiffField& field) const
{
    ByteCursor cursor(m_block, m_order);
    cursor.seek(field.value_position);
    auto count = field.count;
    auto u8 = [](ByteCursor& c) { return *c.u8(); };
    auto u16 = [](ByteCursor& c) { return *c.u16(); };
    auto u32 = [](ByteCursor& c) { return *c.u32(); };
    switch (field.type) {
    case 1:
        return read_elements<std::uint8_t>(cursor, count, u8);
    case 2:
        return split_ascii(as_text(*cursor.take(count)));
    case 3:
        return read_elements<std::uint16_t>(cursor, count, u16);
    case 4:
        return read_elements<std::uint32_t>(cursor, count, u32);
    case 5:
        return read_elements<Rational>(cursor, count, [&](ByteCursor& c) {
            auto numerator = *c.u32();
            return Rational { numerator, *c.u32() };
        });
    case 6:
        return read_elements<std::int8_t>(cursor, count, [&](ByteCursor& c) { return static_cast<std::int8_t>(*c.u8()); });
    case 7: {
        auto bytes = *cursor.take(count);
        UndefinedBytes value;
        value.bytes.reserve(bytes.size());
        for (auto b : bytes)
            value.bytes.push_back(std::to_integer<std::uint8_t>(b));
        return value;
    }
    case 8:
        return read_elements<std::int16_t>(cursor, count, [&](ByteCursor& c) { return static_cast<std::int16_t>(*c.u16()); });
    case 9:
        return read_elements<std::int32_t>(cursor, count, [&](ByteCursor& c) { return static_cast<std::int32_t>(*c.u32()); });
    case 10:
        return read_elements<SRational>(cursor, count, [&](ByteCursor& c) {
            auto numerator = static_cast<std::int32_t>(*c.u32());
            return SRational { numerator, static_cast<std::int32_t>(*c.u32()) };
        });
    case 11:
        return read_elements<float>(cursor, count, [&](ByteCursor& c) { return std::bit_cast<float>(*c.u32()); });
    case 12:
        return read_elements<double>(cursor, count, [&](ByteCursor& c) { return std::bit_cast<double>(*c.u64()); });
    default:
        return UnknownType { field.type, field.count, field.value_field_offset };
    }
}

} // namespace velmora::file_lib::readers
