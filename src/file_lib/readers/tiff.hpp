#pragma once

#include "common/try.hpp"
#include "file_lib/exif_tags.hpp"
#include "file_lib/exif_value.hpp"
#include "file_lib/readers/byte_cursor.hpp"
#include "file_lib/readers/byte_source.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::file_lib::readers {

inline constexpr std::uint16_t tiff_type_ascii = 2;
inline constexpr std::uint16_t tiff_type_short = 3;
inline constexpr std::uint16_t tiff_type_rational = 5;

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

// The bytes of one TIFF block: held in memory (a JPEG's Exif segment, a HEIF file's Exif item),
// or a source read only where the directories and values point (a TIFF file, which is its own
// block), so that a large file costs no more memory than a small one.
class TiffBlock {
public:
    explicit TiffBlock(std::vector<std::byte> bytes)
        : m_owned(std::move(bytes))
        , m_memory(m_owned)
        , m_size(m_owned.size())
    {
    }
    // Borrows the source, which must outlive the block; the block is its first size bytes, of
    // which head, when given, holds the first ones, read already: what lies there is not read again.
    TiffBlock(ByteSource& source, std::uint64_t size, Bytes head = {})
        : m_memory(head.first(static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), size))))
        , m_source(&source)
        , m_size(size)
    {
    }
    // Borrows bytes in memory, which must outlive the block.
    static TiffBlock borrowing(Bytes bytes) { return TiffBlock(bytes); }

    TiffBlock(TiffBlock&& other) noexcept;
    TiffBlock& operator=(TiffBlock&& other) noexcept;

    std::uint64_t size() const { return m_size; }
    // The count bytes at offset, which the caller has checked lie within the block. A source read
    // lands in scratch; a source that gives fewer bytes (the file shrank meanwhile) fails with
    // short_error.
    Result<Bytes> read(std::uint64_t offset, std::size_t count, std::vector<std::byte>& scratch, const char* short_error) const
    {
        if (offset <= m_memory.size() && count <= m_memory.size() - offset)
            return m_memory.subspan(static_cast<std::size_t>(offset), count);
        return read_source(offset, count, scratch, short_error);
    }
    // The count bytes at offset when they lie in memory, else nothing: a read that cannot fail.
    const std::byte* in_memory(std::uint64_t offset, std::size_t count) const
    {
        return offset <= m_memory.size() && count <= m_memory.size() - offset ? m_memory.data() + offset : nullptr;
    }
    // Ends every borrowing of memory: borrowed bytes are copied, a source's head is let go.
    void own_memory();

private:
    Result<Bytes> read_source(std::uint64_t offset, std::size_t count, std::vector<std::byte>& scratch, const char* short_error) const;

    explicit TiffBlock(Bytes bytes)
        : m_memory(bytes)
        , m_size(bytes.size())
    {
    }

    std::vector<std::byte> m_owned;
    Bytes m_memory; // the whole block, or a source's head
    ByteSource* m_source = nullptr;
    std::uint64_t m_size;
};

// Every field of one TIFF block, in the order they were read. A directory is read once however
// many pointers lead to it, and a run of like pointer entries stands as its first ones: the values
// looked up are those of a reading of every pointer.
class ExifRecord {
public:
    ExifRecord(TiffBlock block, ByteOrder order, std::vector<TiffField> fields)
        : m_block(std::move(block))
        , m_order(order)
        , m_fields(std::move(fields))
    {
    }

    // The primary image's field with this group and tag; of a tag read twice, the entry read last.
    const TiffField* find(TagGroup group, ExifTag tag) const;
    // The field's value, of which at most max_value_elements elements are read.
    Result<ExifValue> read_value(const TiffField& field) const;
    // An ASCII field's bytes as read_value reads them, in the block's memory or in scratch.
    Result<std::string_view> read_ascii(const TiffField& field, std::vector<std::byte>& scratch) const;
    // A field of one SHORT, or of one RATIONAL, read as read_value reads it but without building
    // the value; the field must be of that type and count.
    Result<std::uint16_t> read_short(const TiffField& field) const;
    Result<Rational> read_rational(const TiffField& field) const;
    // find and read_value together, for blocks in memory, whose reads cannot fail.
    std::optional<ExifValue> lookup(TagGroup group, ExifTag tag) const;
    // read_value for blocks in memory; a failed read gives the field as a value of unknown type.
    ExifValue value_of(const TiffField& field) const;
    const std::vector<TiffField>& fields() const { return m_fields; }
    // The fields' list, for its storage to be used again; the record holds no field after it.
    std::vector<TiffField> release_fields() { return std::move(m_fields); }
    // See TiffBlock::own_memory: for a record that outlives the buffer it was read from.
    void own_memory() { m_block.own_memory(); }

private:
    TiffBlock m_block;
    ByteOrder m_order;
    std::vector<TiffField> m_fields;
};

inline constexpr std::size_t max_ifd_chain = 8;
inline constexpr std::size_t max_tiff_fields = 1 << 20;
// The entries of a well-formed block stand apart, one in each 12 of its bytes. Its directories may
// be walked a few times that, since a directory can be reached from each image and by several
// pointers, each reached again at the cost of one step; a block that asks for more work than this
// is built to hold the reader.
inline constexpr std::uint64_t max_walk_steps_per_entry_room = 8;
// TIFF offsets are 32-bit (TIFF 6.0, section 2), so nothing past 4 GiB can be part of a block.
inline constexpr std::uint64_t max_tiff_block_bytes = std::uint64_t { 1 } << 32;

// The bit of a tag in a filter's hint: its number modulo 64.
constexpr std::uint64_t tag_hint_bit(ExifTag tag) { return std::uint64_t { 1 } << (tag % 64); }

// Which fields a record keeps, for a caller that looks up a few tags only; the walk and every
// check of the block are the same whatever it keeps. No keep keeps every field. A field whose
// tag's bit is clear in hint is never kept, so that keep is asked about few of a block's fields.
struct FieldFilter {
    FieldFilter(bool (*keep_field)(const TiffField& field) = nullptr, std::uint64_t tag_hint = ~std::uint64_t { 0 })
        : keep(keep_field)
        , hint(tag_hint)
    {
    }
    bool keeps(const TiffField& field) const { return !keep || ((hint & tag_hint_bit(field.tag)) != 0 && keep(field)); }

    bool (*keep)(const TiffField& field);
    std::uint64_t hint;
};

// room, when given, is a list whose storage the record's fields take, as a caller that reads one
// block after another hands back each record's (ExifRecord::release_fields).
Result<ExifRecord> parse_tiff(TiffBlock block, FieldFilter keep = nullptr, std::vector<TiffField> room = {});
Result<ExifRecord> parse_tiff(std::vector<std::byte> block, FieldFilter keep = nullptr);

} // namespace velmora::file_lib::readers
