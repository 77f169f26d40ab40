/*
 * Finds a HEIF file's Exif item and returns its TIFF block as bytes of its own. find_heif_exif
 * walks the top-level boxes from offset 0 through the buffered reader, checks the ftyp brands,
 * skips other boxes, and reads the first meta box body whole. exif_in_meta then keeps the first
 * iinf, iloc and idat children of that body. find_exif_item gives the Exif item's id,
 * find_location gives its extents and construction method, and item_data copies them from idat or
 * from the file. Finally the Exif header offset is stripped, so the result starts at the TIFF
 * header.
 */
#include "file_lib/readers/heif.hpp"

#include "file_lib/readers/bmff.hpp"
#include "file_lib/readers/reader_errors.hpp"

#include <array>
#include <limits>

namespace velmora::file_lib::readers {

namespace {

// Values of the construction method field in iloc versions 1 and 2; find_location refuses 2 and
// anything above it.
constexpr std::uint8_t construction_file_offset = 0;
constexpr std::uint8_t construction_idat = 1;
constexpr std::uint8_t construction_item_offset = 2;

struct Extent {
    std::uint64_t offset;
    std::uint64_t length; // 0: to the end of the data
};

struct ItemLocation {
    // Version 0 iloc entries carry no construction method, so file offsets are assumed.
    std::uint8_t construction_method = construction_file_offset;
    std::vector<Extent> extents;
};

// Views into the meta body that find_heif_exif read; they are only valid while that vector lives.
struct MetaBoxes {
    std::optional<Bytes> iinf;
    std::optional<Bytes> iloc;
    std::optional<Bytes> idat;
};

// A full box's version, its flags passed over (ISO/IEC 14496-12, section 4.2).
Result<std::uint8_t> full_box_version(ByteCursor& cursor)
{
    auto version = TRY(or_fail(cursor.u8(), errors::box_too_small));
    if (!cursor.skip(3))
        return fail(errors::box_too_small);
    return version;
}

// The next child box's type and body, capped by the parent's remaining bytes.
Result<std::pair<std::string_view, ByteCursor>> next_child(ByteCursor& parent)
{
    BoxHeaderError error {};
    auto header = read_box_header(parent, &error);
    if (!header)
        return fail(error == BoxHeaderError::truncated ? errors::box_too_small : errors::invalid_box_size);
    // A size of 0 means the box runs to the end of its parent; child() then fails when a stated
    // body overruns the parent.
    auto body_size = header->size == 0 ? parent.remaining() : header->size - header->header_size;
    auto body = parent.child(body_size);
    if (!body)
        return fail(errors::invalid_box_size);
    return std::pair { header->type, *body };
}

// Section 8.11.6: item information entries of version 2 and 3 carry the item type.
Result<std::optional<std::uint32_t>> find_exif_item(ByteCursor iinf)
{
    auto version = TRY(full_box_version(iinf));
    // The entry count is 16 bits in version 0 and 32 bits otherwise.
    auto count = iinf.unsigned_of(version == 0 ? 2 : 4);
    if (!count)
        return fail(errors::box_too_small);
    // Stopping at the box's end means an overstated count ends the search instead of failing;
    // children other than infe are passed over.
    for (std::uint64_t i = 0; i < *count && !iinf.at_end(); ++i) {
        auto [type, entry] = TRY(next_child(iinf));
        if (type != "infe")
            continue;
        auto entry_version = TRY(full_box_version(entry));
        if (entry_version < 2 || entry_version > 3)
            return fail(errors::unsupported_infe);
        // Version 2 has a 16-bit item id and version 3 a 32-bit one; the 2 skipped bytes are the
        // protection index before the item type.
        auto id = entry.unsigned_of(entry_version == 2 ? 2 : 4);
        if (!id || !entry.skip(2))
            return fail(errors::box_too_small);
        auto item_type = TRY(or_fail(entry.four_cc(), errors::box_too_small));
        // The first Exif entry wins, even if later ones exist.
        if (item_type == "Exif")
            return std::optional<std::uint32_t>(static_cast<std::uint32_t>(*id));
    }
    return std::optional<std::uint32_t> {};
}

Result<std::uint8_t> field_size(std::uint8_t size, const char* error)
{
    // A size of 0 means the field is absent: unsigned_of(0) reads nothing and gives 0.
    if (size != 0 && size != 4 && size != 8)
        return fail(error);
    return size;
}

Result<std::uint64_t> sized(ByteCursor& cursor, std::uint8_t size)
{
    return or_fail(cursor.unsigned_of(size), errors::box_too_small);
}

// Section 8.11.3: the item location box, versions 0 to 2.
Result<ItemLocation> find_location(ByteCursor iloc, std::uint32_t item)
{
    auto version = TRY(full_box_version(iloc));
    if (version > 2)
        return fail(errors::unsupported_iloc);
    // Four 4-bit sizes in bytes: offset, length, base offset, and index (read only from version
    // 1). For example, 0x4400 gives offsets and lengths of 4 bytes and no base offset.
    auto sizes = TRY(or_fail(iloc.u16(), errors::box_too_small));
    auto offset_size = TRY(field_size(static_cast<std::uint8_t>(sizes >> 12), errors::invalid_offset_size));
    auto length_size = TRY(field_size(static_cast<std::uint8_t>((sizes >> 8) & 0xF), errors::invalid_length_size));
    auto base_offset_size = TRY(field_size(static_cast<std::uint8_t>((sizes >> 4) & 0xF), errors::invalid_base_offset_size));
    std::uint8_t index_size = 0;
    if (version >= 1)
        index_size = TRY(field_size(static_cast<std::uint8_t>(sizes & 0xF), errors::invalid_index_size));
    // Item count and item ids are 16 bits before version 2 and 32 bits from it.
    auto count = iloc.unsigned_of(version < 2 ? 2 : 4);
    if (!count)
        return fail(errors::box_too_small);

    for (std::uint64_t i = 0; i < *count; ++i) {
        auto id = TRY(or_fail(iloc.unsigned_of(version < 2 ? 2 : 4), errors::box_too_small));
        ItemLocation location;
        if (version >= 1)
            location.construction_method = static_cast<std::uint8_t>(TRY(or_fail(iloc.u16(), errors::box_too_small)) & 0xF);
        auto data_reference = TRY(or_fail(iloc.u16(), errors::box_too_small));
        auto base_offset = TRY(sized(iloc, base_offset_size));
        auto extent_count = TRY(or_fail(iloc.u16(), errors::box_too_small));
        bool wanted = id == item;
        // Every extent of every item is read, even for items not wanted, so that the cursor stays
        // aligned on the next item.
        for (std::uint16_t e = 0; e < extent_count; ++e) {
            TRY(sized(iloc, index_size));
            auto offset = TRY(sized(iloc, offset_size));
            auto length = TRY(sized(iloc, length_size));
            if (!wanted)
                continue;
            // Guards the sum against wrapping: a base offset of 2^64-10 with an offset of 20 is
            // refused.
            if (offset > std::numeric_limits<std::uint64_t>::max() - base_offset)
                return fail(errors::invalid_offset);
            location.extents.push_back({ base_offset + offset, length });
        }
        if (!wanted)
            continue;
        // A non-zero data reference points at data outside this file, which is not followed.
        if (data_reference != 0)
            return fail(errors::external_data);
        if (location.construction_method == construction_item_offset)
            return fail(errors::item_offset_construction);
        if (location.construction_method > construction_item_offset)
            return fail(errors::invalid_construction);
        return location;
    }
    return fail(errors::no_matching_item);
}

// The extents' lengths, each 0 meaning up to the end of data_size, summed within the Exif cap.
Result<std::uint64_t> total_length(std::vector<Extent>& extents, std::uint64_t data_size, const char* beyond_error)
{
    // Zero lengths are resolved in place, so item_data sees real lengths. For example, data_size
    // 1000 and offset 200 give a length of 800.
    std::uint64_t total = 0;
    for (auto& extent : extents) {
        if (extent.length == 0) {
            if (extent.offset > data_size)
                return fail(beyond_error);
            extent.length = data_size - extent.offset;
        }
        if (extent.length > std::numeric_limits<std::uint64_t>::max() - total)
            return fail(errors::invalid_length);
        total += extent.length;
        // Checking the cap after each addition also bounds the reserve() calls in item_data.
        if (total > max_heif_exif_bytes)
            return fail(errors::exif_too_large);
    }
    return total;
}

Result<std::vector<std::byte>> item_data(BufferedReader& reader, ItemLocation location, const MetaBoxes& boxes)
{
    std::vector<std::byte> data;
    if (location.construction_method == construction_idat) {
        if (!boxes.idat)
            return fail(errors::no_idat);
        auto idat = *boxes.idat;
        auto total = TRY(total_length(location.extents, idat.size(), errors::out_of_idat));
        data.reserve(total);
        for (auto const& extent : location.extents) {
            // total_length only checked offsets for zero-length extents, so every extent is
            // checked against idat here.
            if (extent.offset > idat.size() || extent.length > idat.size() - extent.offset)
                return fail(errors::out_of_idat);
            auto part = idat.subspan(extent.offset, extent.length);
            data.insert(data.end(), part.begin(), part.end());
        }
        return data;
    }
    // For file offsets, each extent is read by seeking; a short read means the file ends before
    // the extent does.
    auto file_size = TRY(reader.size());
    auto total = TRY(total_length(location.extents, file_size, errors::broken_heif));
    data.reserve(total);
    for (auto const& extent : location.extents) {
        TRY(reader.seek(extent.offset));
        auto start = data.size();
        data.resize(start + extent.length);
        if (TRY(reader.read(std::span(data).subspan(start))) != extent.length)
            return fail(errors::broken_heif);
    }
    return data;
}

Result<std::vector<std::byte>> exif_in_meta(BufferedReader& reader, Bytes meta_body)
{
    ByteCursor meta(meta_body);
    if (TRY(full_box_version(meta)) != 0)
        return fail(errors::unsupported_meta);
    MetaBoxes boxes;
    // Later duplicates of each box are ignored.
    while (!meta.at_end()) {
        auto [type, body] = TRY(next_child(meta));
        if (type == "iinf" && !boxes.iinf)
            boxes.iinf = body.bytes();
        else if (type == "iloc" && !boxes.iloc)
            boxes.iloc = body.bytes();
        else if (type == "idat" && !boxes.idat)
            boxes.idat = body.bytes();
    }
    std::optional<std::uint32_t> item;
    // Without iinf no item is found, which reports as no Exif at all.
    if (boxes.iinf)
        item = TRY(find_exif_item(ByteCursor(*boxes.iinf)));
    if (!item)
        return fail(errors::no_exif_in_heif);
    if (!boxes.iloc)
        return fail(errors::no_iloc);
    auto location = TRY(find_location(ByteCursor(*boxes.iloc), *item));
    auto data = TRY(item_data(reader, std::move(location), boxes));

    // Annex A.2.1: a 32-bit offset from the end of this field to the TIFF header.
    ByteCursor exif(data);
    // The cursor is big-endian by default, as this field is. For example, an offset of 6 leaves
    // tiff_start at 4 + 6 = 10, and those first 10 bytes are erased.
    auto header_offset = TRY(or_fail(exif.u32(), errors::exif_block_too_small));
    if (!exif.skip(header_offset))
        return fail(errors::invalid_exif_header_offset);
    auto tiff_start = exif.position();
    data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(tiff_start));
    return data;
}

Result<std::vector<std::byte>> read_body(BufferedReader& reader, std::uint64_t size)
{
    // The full size is allocated at once; callers cap it first (max_ftyp_bytes,
    // max_meta_box_bytes).
    std::vector<std::byte> body(size);
    if (TRY(reader.read(body)) != body.size())
        return fail(errors::broken_heif);
    return body;
}

} // namespace

Result<std::vector<std::byte>> find_heif_exif(BufferedReader& reader)
{
    // The reader may have been peeked or moved for container detection, so the walk restarts at
    // the file's start.
    TRY(reader.seek(0));
    bool seen_ftyp = false;
    while (true) {
        auto start = reader.position();
        auto peeked = TRY(reader.peek(large_box_header_bytes));
        // Reaching the end of the file without a meta box means there is no Exif.
        if (peeked.empty())
            return fail(errors::no_exif_in_heif);
        ByteCursor cursor(peeked);
        BoxHeaderError error {};
        auto header = read_box_header(cursor, &error);
        if (!header)
            return fail(error == BoxHeaderError::truncated ? errors::broken_heif : errors::invalid_box_size);
        // The type is copied before the reader moves past the peeked bytes it was read from.
        auto type = std::string(header->type);
        TRY(reader.skip(header->header_size));
        std::uint64_t body_size = header->size - header->header_size;
        if (header->size == 0) {
            auto file_size = TRY(reader.size());
            // The body runs to the end of the file; it is clamped to 0 if the file is shorter than
            // the header.
            auto body_start = start + header->header_size;
            body_size = file_size > body_start ? file_size - body_start : 0;
        }

        if (type == "ftyp") {
            // An ftyp body holds at least the major brand and the minor version, 8 bytes.
            if (body_size < 8)
                return fail(errors::box_too_small);
            if (body_size > max_ftyp_bytes)
                return fail(errors::invalid_box_size);
            auto body = TRY(read_body(reader, body_size));
            if (!has_compatible_brand(body, "mif1") && !has_compatible_brand(body, "msf1"))
                return fail(errors::no_compatible_brand);
            seen_ftyp = true;
        } else if (type == "meta") {
            if (!seen_ftyp)
                return fail(errors::meta_before_ftyp);
            if (body_size > max_meta_box_bytes)
                return fail(errors::meta_too_large);
            auto body = TRY(read_body(reader, body_size));
            // Only the first meta box is searched; its result, success or failure, ends the walk.
            return exif_in_meta(reader, body);
        } else {
            // Bodies larger than the largest signed 64-bit value are refused before skipping.
            if (body_size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return fail(errors::large_seek);
            TRY(reader.skip(body_size));
        }
        // A box of size 0 was the last in the file, so there is nothing more to walk.
        if (header->size == 0)
            return fail(errors::no_exif_in_heif);
    }
}

} // namespace velmora::file_lib::readers
