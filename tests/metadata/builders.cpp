/*
 * Builds byte images of test files by hand: big-endian integer helpers, a TIFF writer, JPEG
 * segments, ISO media boxes and EBML elements. TiffBuilder collects directories and entries first
 * and lays them out only in build(). Entries can therefore point at directories by index before
 * their offsets are known. offset_of computes the same layout for callers that need an offset in
 * advance. The remaining functions combine these pieces into whole blocks for the listing and
 * metadata tests.
 */
#include "builders.hpp"

#include "file_lib/exif_tags.hpp"

#include <stdexcept>

namespace velmora::test {

ByteVector bytes_of(std::string_view text)
{
    ByteVector out;
    for (char c : text)
        out.push_back(static_cast<std::byte>(c));
    return out;
}

// a is taken by value and extended, so the caller's left operand is untouched.
ByteVector operator+(ByteVector a, const ByteVector& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Most significant byte first: 0x1234 at width 2 gives 12 34. The i-- > 0 loop counts from width -
// 1 down to 0 without unsigned wrap.
void put_be(ByteVector& out, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = width; i-- > 0;)
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

ByteVector be16(std::uint16_t value)
{
    ByteVector out;
    put_be(out, value, 2);
    return out;
}

ByteVector be32(std::uint32_t value)
{
    ByteVector out;
    put_be(out, value, 4);
    return out;
}

ByteVector be64(std::uint64_t value)
{
    ByteVector out;
    put_be(out, value, 8);
    return out;
}

// Little-endian puts the least significant byte first: 0x1234 at width 2 gives 34 12.
void TiffBuilder::put(ByteVector& out, std::uint64_t value, std::size_t width) const
{
    if (m_order == ByteOrder::big) {
        put_be(out, value, width);
        return;
    }
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

ByteVector TiffBuilder::number(std::uint64_t value, std::size_t width) const
{
    ByteVector out;
    put(out, value, width);
    return out;
}

std::size_t TiffBuilder::directory()
{
    m_dirs.emplace_back();
    return m_dirs.size() - 1;
}

void TiffBuilder::entry(std::size_t dir, std::uint16_t tag, std::uint16_t type, std::uint32_t count, ByteVector value)
{
    // The two nullopts are the raw offset and the target directory, so this entry holds its value
    // bytes.
    m_dirs[dir].entries.push_back({ tag, type, count, std::move(value), std::nullopt, std::nullopt });
}

// Writes offset into the field as given instead of placing a value, whether or not anything lies
// there.
void TiffBuilder::entry_at(std::size_t dir, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t offset)
{
    m_dirs[dir].entries.push_back({ tag, type, count, {}, offset, std::nullopt });
}

// The count includes the NUL, which the caller must supply.
void TiffBuilder::ascii(std::size_t dir, std::uint16_t tag, std::string_view text_with_nul)
{
    entry(dir, tag, 2, static_cast<std::uint32_t>(text_with_nul.size()), bytes_of(text_with_nul));
}

void TiffBuilder::shorts(std::size_t dir, std::uint16_t tag, std::initializer_list<std::uint16_t> values)
{
    ByteVector value;
    for (auto v : values)
        put(value, v, 2);
    entry(dir, tag, 3, static_cast<std::uint32_t>(values.size()), value);
}

void TiffBuilder::rational(std::size_t dir, std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator)
{
    entry(dir, tag, 5, 1, number(numerator, 4) + number(denominator, 4));
}

// Type 4 is LONG. build() fills its field with the offset of directory target.
void TiffBuilder::pointer(std::size_t dir, std::uint16_t tag, std::size_t target)
{
    m_dirs[dir].entries.push_back({ tag, 4, 1, {}, std::nullopt, target });
}

void TiffBuilder::next(std::size_t dir, std::size_t target) { m_dirs[dir].next = target; }

// Each directory takes 2 bytes of count, 12 per entry and 4 for the next offset, after the 8-byte
// header. With one entry in directory 0, directory 1 starts at 8 + 2 + 12 + 4 = 26. This must
// agree with the layout in build().
std::uint32_t TiffBuilder::offset_of(std::size_t dir) const
{
    std::size_t at = 8;
    for (std::size_t i = 0; i < dir; ++i)
        at += 2 + 12 * m_dirs[i].entries.size() + 4;
    return static_cast<std::uint32_t>(at);
}

ByteVector TiffBuilder::build() const
{
    std::vector<std::size_t> dir_offsets;
    // Directories lie back to back from offset 8. Values too big for an entry's field go in one
    // area after the last directory.
    std::size_t at = 8;
    for (auto const& dir : m_dirs) {
        dir_offsets.push_back(at);
        at += 2 + 12 * dir.entries.size() + 4;
    }
    ByteVector values;
    auto values_start = at;

    ByteVector out = bytes_of(m_order == ByteOrder::big ? "MM" : "II");
    put(out, 42, 2);
    // A raw first offset overrides the computed one; with no directories the first offset is 0.
    put(out, m_first_raw ? *m_first_raw : (m_dirs.empty() ? 0 : dir_offsets[0]), 4);
    for (auto const& dir : m_dirs) {
        put(out, dir.entries.size(), 2);
        for (auto const& e : dir.entries) {
            put(out, e.tag, 2);
            put(out, e.type, 2);
            put(out, e.count, 4);
            // Precedence: a directory pointer, then a raw offset, then an inline value of up to 4
            // bytes, else an offset into the value area.
            if (e.points_to) {
                put(out, dir_offsets[*e.points_to], 4);
            } else if (e.raw_offset) {
                put(out, *e.raw_offset, 4);
            } else if (e.value.size() <= 4) {
                // Inline values are left-justified and padded with zeros to 4 bytes.
                auto field = e.value;
                field.resize(4);
                out = out + field;
            } else {
                // The offset is where this value will land: the area's start plus what earlier
                // entries have already added.
                put(out, values_start + values.size(), 4);
                values = values + e.value;
            }
        }
        std::uint64_t next = 0;
        if (dir.next)
            next = dir_offsets[*dir.next];
        // next_raw, when set, wins over a directory link.
        if (dir.next_raw)
            next = *dir.next_raw;
        put(out, next, 4);
    }
    return out + values;
}

ByteVector jpeg_soi() { return { std::byte { 0xFF }, std::byte { 0xD8 } }; }
ByteVector jpeg_eoi() { return { std::byte { 0xFF }, std::byte { 0xD9 } }; }

ByteVector jpeg_segment(std::uint8_t marker, const ByteVector& data)
{
    ByteVector out { std::byte { 0xFF }, std::byte { marker } };
    // The length counts its own two bytes but not the marker.
    put_be(out, data.size() + 2, 2);
    return out + data;
}

ByteVector jpeg_exif_segment(const ByteVector& tiff)
{
    // APP1 carrying the Exif identifier and two NUL bytes, then the TIFF block.
    return jpeg_segment(0xE1, bytes_of(std::string_view("Exif\0\0", 6)) + tiff);
}

ByteVector box(std::string_view type, const ByteVector& body)
{
    if (type.size() != 4)
        throw std::invalid_argument("box type");
    ByteVector out;
    // The 32-bit size includes the 8-byte header of size and type.
    put_be(out, body.size() + 8, 4);
    return out + bytes_of(type) + body;
}

ByteVector full_box(std::string_view type, std::uint8_t version, const ByteVector& body)
{
    // A version byte, then three zero flag bytes.
    return box(type, ByteVector { std::byte { version }, std::byte { 0 }, std::byte { 0 }, std::byte { 0 } } + body);
}

ByteVector ftyp(std::string_view major, std::initializer_list<std::string_view> compatible)
{
    // Major brand, a minor version of 0, then each compatible brand.
    auto body = bytes_of(major) + be32(0);
    for (auto brand : compatible)
        body = body + bytes_of(brand);
    return box("ftyp", body);
}

namespace {

ByteVector ebml_id(std::uint32_t id)
{
    ByteVector out;
    // Width is the fewest bytes that hold id: 0x1A45DFA3 takes 4, 0x4286 takes 2.
    std::size_t width = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
    put_be(out, id, width);
    return out;
}

} // namespace

ByteVector ebml_element(std::uint32_t id, const ByteVector& body)
{
    auto out = ebml_id(id);
    // A size under 127 fits one length byte with the 0x80 marker bit. Larger sizes take 8 bytes: a
    // 0x01 lead byte, then 7 bytes of size.
    if (body.size() < 127) {
        out.push_back(static_cast<std::byte>(0x80 | body.size()));
    } else {
        out.push_back(std::byte { 0x01 });
        put_be(out, body.size(), 7);
    }
    return out + body;
}

ByteVector ebml_unknown_size(std::uint32_t id, const ByteVector& body)
{
    // A length of 0x01 followed by seven 0xFF bytes is EBML's all-ones value for an unknown size.
    return ebml_id(id) + ByteVector { std::byte { 0x01 }, std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF },
               std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF } }
        + body;
}

ByteVector ebml_header(std::string_view doc_type)
{
    auto version = ebml_element(0x4286, { std::byte { 1 } });
    return ebml_element(0x1A45DFA3, version + ebml_element(0x4282, bytes_of(doc_type)));
}

const std::vector<std::uint16_t> all_fact_tags { file_lib::tags::date_time_original, file_lib::tags::make,
    file_lib::tags::model, file_lib::tags::lens_model, file_lib::tags::focal_length_in_35mm_film, file_lib::tags::f_number,
    file_lib::tags::exposure_time, file_lib::tags::photographic_sensitivity };

// Every fact tag gets an entry pointing at one shared value placed after the block, so the same
// bytes are read once per tag. Make and model go in IFD0, the rest in the Exif directory.
ByteVector shared_value_tiff(const std::vector<std::uint16_t>& fact_tags, std::uint16_t type, std::uint32_t count,
    const ByteVector& value, ByteOrder order)
{
    using namespace file_lib;
    // The value's offset is the size of the block without it, which the offset does not change.
    auto build = [&](std::uint32_t value_offset) {
        TiffBuilder tiff(order);
        auto ifd0 = tiff.directory();
        auto exif = tiff.directory();
        tiff.pointer(ifd0, tags::exif_ifd_pointer, exif);
        for (auto tag : fact_tags) {
            bool primary = tag == tags::make || tag == tags::model;
            tiff.entry_at(primary ? ifd0 : exif, tag, type, count, value_offset);
        }
        return tiff.build();
    };
    // The first build only measures. entry_at writes offsets as raw 4-byte fields, so the size
    // does not depend on value_offset, and the second build puts the value right after itself.
    auto block = build(static_cast<std::uint32_t>(build(0).size()));
    return block + value;
}

ByteVector sample_tiff(std::string_view make, std::string_view date)
{
    using namespace file_lib;
    TiffBuilder tiff;
    auto ifd0 = tiff.directory();
    auto exif = tiff.directory();
    tiff.ascii(ifd0, tags::make, std::string(make) + '\0');
    tiff.pointer(ifd0, tags::exif_ifd_pointer, exif);
    tiff.ascii(exif, tags::date_time_original, std::string(date) + '\0');
    return tiff.build();
}

// IFD0 may point at the Exif and GPS directories several times, and the Exif directory at the
// interoperability one. Those directories are placed beyond 16 KiB + 64 bytes. Returns the block
// with the three directories' offsets.
FanOutBlock fan_out_tiff(FanOut shape, ByteOrder order)
{
    constexpr std::uint32_t past_first_read = 16 * 1024 + 64;
    TiffBuilder tiff(order);
    auto ifd0 = tiff.directory();
    auto pad = tiff.directory(); // read by no pointer: it only moves the others back
    auto exif = tiff.directory();
    auto gps = tiff.directory();
    auto interop = tiff.directory();
    tiff.ascii(ifd0, file_lib::tags::make, std::string_view("Canon\0", 6));
    for (std::size_t i = 0; i < shape.exif_pointers; ++i)
        tiff.pointer(ifd0, file_lib::tags::exif_ifd_pointer, exif);
    for (std::size_t i = 0; i < shape.gps_pointers; ++i)
        tiff.pointer(ifd0, file_lib::tags::gps_ifd_pointer, gps);
    // One-short entries go into the pad directory until the Exif directory lies past the mark;
    // each adds 12 bytes.
    while (tiff.offset_of(exif) < past_first_read)
        tiff.shorts(pad, 1, { 0 });
    tiff.ascii(exif, file_lib::tags::date_time_original, std::string_view("2024:05:01 08:30:00\0", 20));
    tiff.ascii(exif, file_lib::tags::lens_model, std::string_view("fan\0", 4));
    for (std::size_t i = 0; i < shape.interop_pointers; ++i)
        tiff.pointer(exif, file_lib::tags::interoperability_ifd_pointer, interop);
    tiff.ascii(gps, 1, std::string_view("N\0", 2)); // GPSLatitudeRef
    return { tiff.build(), tiff.offset_of(exif), tiff.offset_of(gps), tiff.offset_of(interop) };
}

} // namespace velmora::test
