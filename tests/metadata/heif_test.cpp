/*
 * Reads Exif from HEIF files built in memory and checks each result against Make "Apple" or an
 * exact error text. A Heif value describes a file, and heif_file turns it into ftyp, then a meta
 * box, then an mdat. iloc_box and meta_box lay out the boxes inside meta: hdlr, iinf, iloc and
 * idat. Each case starts from the defaults, a valid file, and changes only the fields it names.
 * make_of runs read_exif_record over the bytes and returns Make's text.
 */
#include "builders.hpp"

#include "file_lib/exif_general_text.hpp"
#include "file_lib/exif_tags.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/exif_reader.hpp"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace file_lib;

// Defaults: brand heic with mif1, item 2 typed Exif, and iloc version 1 with construction 1 (the
// idat box). The payload is a four-byte header offset of 0, then a TIFF block with Make "Apple".
struct Heif {
    std::string_view major = "heic";
    std::vector<std::string_view> compatible { "mif1", "heic" };
    bool meta_first = false;
    std::uint8_t meta_version = 0;
    std::uint8_t infe_version = 2;
    bool exif_item = true;
    bool iloc = true;
    std::uint8_t iloc_version = 1;
    std::uint8_t sizes = 0x44; // offset_size 4, length_size 4
    // High nibble base_offset_size, low nibble index_size, packed the same way as sizes: 0x10
    // gives base_offset_size 1, and 0x05 gives index_size 5.
    std::uint8_t base_and_index = 0x00;
    // 0 reads the extent from the file and 1 from idat; the tests reject 2 and 3, each with its
    // own text.
    std::uint16_t construction = 1;
    std::uint16_t data_reference = 0;
    std::uint32_t item_in_iloc = 2;
    std::uint32_t extent_offset = 0;
    // Left empty, the payload's size is written; 0 makes the extent run to the end of idat.
    std::optional<std::uint32_t> extent_length;
    bool idat = true;
    // The header offset counts bytes after its own four: 0 means the TIFF header follows at once.
    ByteVector payload = be32(0) + sample_tiff("Apple");
};

ByteVector iloc_box(const Heif& h, std::uint32_t offset)
{
    ByteVector body { std::byte { h.sizes }, std::byte { h.base_and_index } };
    // Versions 0 and 1 write the item count and item_ID in two bytes, version 2 in four.
    auto id_width = h.iloc_version < 2 ? 2u : 4u;
    put_be(body, 1, id_width); // one item
    put_be(body, h.item_in_iloc, id_width);
    // Only versions 1 and 2 carry a construction method, so version 0 items come from the file.
    if (h.iloc_version >= 1)
        body = body + be16(h.construction);
    body = body + be16(h.data_reference) + be16(1);
    put_be(body, offset, 4);
    put_be(body, h.extent_length.value_or(static_cast<std::uint32_t>(h.payload.size())), 4);
    return full_box("iloc", h.iloc_version, body);
}

ByteVector meta_box(const Heif& h, std::uint32_t offset)
{
    // Pre_defined 0, handler type pict, then 13 zero bytes: three reserved words and the empty
    // name's NUL.
    auto hdlr = full_box("hdlr", 0, be32(0) + bytes_of("pict") + ByteVector(13));
    // infe version 3 carries a 32-bit item_ID, earlier versions a 16-bit one.
    auto infe_id = [&](std::uint16_t id) { return h.infe_version == 3 ? be32(id) : be16(id); };
    // Item 1 is an hvc1 image and item 2 the Exif item; each entry holds item_ID, protection index
    // 0, the item type and a NUL for an empty name.
    auto image = full_box("infe", h.infe_version, infe_id(1) + be16(0) + bytes_of(std::string_view("hvc1\0", 5)));
    auto exif = full_box("infe", h.infe_version, infe_id(2) + be16(0) + bytes_of(std::string_view("Exif\0", 5)));
    auto iinf = full_box("iinf", 0, be16(h.exif_item ? 2 : 1) + image + (h.exif_item ? exif : ByteVector {}));
    auto body = hdlr + iinf;
    if (h.iloc)
        body = body + iloc_box(h, offset);
    if (h.idat)
        body = body + box("idat", h.payload);
    return full_box("meta", h.meta_version, body);
}

// For construction from the file, the payload goes into an mdat after the meta box.
ByteVector heif_file(const Heif& h)
{
    auto type = box("ftyp", [&] {
        auto body = bytes_of(h.major) + be32(0);
        for (auto brand : h.compatible)
            body = body + bytes_of(brand);
        return body;
    }());
    auto offset = h.extent_offset;
    // With construction 0 and no offset set, the extent points at mdat's payload: ftyp, plus meta,
    // plus mdat's 8-byte header. With the defaults, ftyp is 8 + 4 + 4 + 2 × 4 = 24 bytes. A meta
    // built with offset 0 has the same size as the final meta, since the offset always takes four
    // bytes.
    if (h.construction == 0 && h.extent_offset == 0)
        offset = static_cast<std::uint32_t>(type.size() + meta_box(h, 0).size() + 8);
    auto meta = meta_box(h, offset);
    auto start = h.meta_first ? meta + type : type + meta;
    // When the payload sits in idat, mdat holds four zero bytes instead.
    return start + box("mdat", h.construction == 0 ? h.payload : ByteVector(4));
}

// A read error passes out through TRY; a record without Make gives "(none)", so a missing Make
// fails the match rather than the read.
Result<std::string> make_of(const ByteVector& file)
{
    readers::MemorySource source(file);
    auto record = TRY(readers::read_exif_record(source));
    auto value = record.lookup(readers::TagGroup::tiff, tags::make);
    return value ? exif_general_text(*value) : std::string("(none)");
}

TEST(HeifExif, ReadsTheExifItem)
{
    struct Case {
        const char* name;
        Heif heif;
    };
    Heif from_file;
    from_file.construction = 0;
    from_file.idat = false;
    Heif version_0;
    // iloc version 0 has no construction field, so this case keeps the payload in mdat.
    version_0.iloc_version = 0;
    version_0.construction = 0;
    version_0.idat = false;
    Heif version_2;
    version_2.iloc_version = 2;
    Heif infe_3;
    infe_3.infe_version = 3;
    Heif avif;
    avif.major = "avif";
    avif.compatible = { "mif1", "miaf" };
    Heif sequence;
    sequence.compatible = { "msf1" };
    Heif offset_header;
    // Offset 6 skips the six bytes "Exif\0\0" between the offset field and the TIFF header.
    offset_header.payload = be32(6) + bytes_of(std::string_view("Exif\0\0", 6)) + sample_tiff("Apple");
    Heif whole_idat;
    whole_idat.extent_length = 0;
    const Case cases[] = {
        { "item in idat", Heif {} },
        { "item in the file", from_file },
        { "iloc version 0", version_0 },
        { "iloc version 2", version_2 },
        { "infe version 3", infe_3 },
        { "avif with mif1", avif },
        { "image sequence brand", sequence },
        { "TIFF header after an offset", offset_header },
        { "extent length 0 takes the rest", whole_idat },
    };
    for (auto const& c : cases) {
        auto make = make_of(heif_file(c.heif));
        ASSERT_TRUE(make) << c.name << ": " << make.error();
        EXPECT_EQ(*make, "\"Apple\"") << c.name;
    }
}

TEST(HeifExif, StructureErrors)
{
    struct Case {
        const char* name;
        Heif heif;
        const char* error;
    };
    // Builds the defaults and applies one change, so each case differs from a valid file only
    // there.
    auto with = [](auto change) {
        Heif h;
        change(h);
        return h;
    };
    const Case cases[] = {
        { "compatible brands lack mif1", with([](Heif& h) { h.compatible = { "heic" }; }), "Unknown image format" },
        { "meta before ftyp", with([](Heif& h) { h.meta_first = true; }), "MetaBox found before FileTypeBox" },
        { "meta version 1", with([](Heif& h) { h.meta_version = 1; }), "Unsupported MetaBox" },
        { "infe version 1", with([](Heif& h) { h.infe_version = 1; }), "Unsupported ItemInfoEntry" },
        { "no Exif item", with([](Heif& h) { h.exif_item = false; }), "No Exif data found in HEIF" },
        { "no iloc", with([](Heif& h) { h.iloc = false; }), "No ItemLocationBox" },
        { "iloc version 3", with([](Heif& h) { h.iloc_version = 3; }), "Unsupported ItemLocationBox" },
        { "offset_size 3", with([](Heif& h) { h.sizes = 0x34; }), "Invalid offset_size" },
        { "length_size 2", with([](Heif& h) { h.sizes = 0x42; }), "Invalid length_size" },
        { "base_offset_size 1", with([](Heif& h) { h.base_and_index = 0x10; }), "Invalid base_offset_size" },
        { "index_size 5", with([](Heif& h) { h.base_and_index = 0x05; }), "Invalid index_size" },
        { "other item in iloc", with([](Heif& h) { h.item_in_iloc = 7; }), "No matching item in ItemLocationBox" },
        { "data reference", with([](Heif& h) { h.data_reference = 1; }), "External data reference is not supported" },
        { "item offset construction", with([](Heif& h) { h.construction = 2; }), "Construction by item offset is not supported" },
        { "construction 3", with([](Heif& h) { h.construction = 3; }), "Invalid construction_method" },
        { "no idat", with([](Heif& h) { h.idat = false; }), "No ItemDataBox" },
        { "extent beyond idat", with([](Heif& h) { h.extent_offset = 4; }), "Out of ItemDataBox" },
        { "Exif block under four bytes", with([](Heif& h) { h.payload = bytes_of("ab"); }), "ExifDataBlock too small" },
        { "header offset past the data", with([](Heif& h) { h.payload = be32(100) + sample_tiff(); }), "Invalid Exif header offset" },
        { "file extent past the end", with([](Heif& h) {
             h.construction = 0;
             h.idat = false;
             // Offset 5000 lies past the end of this small file.
             h.extent_offset = 5000;
         }),
            "Broken HEIF file" },
        { "extent too large", with([](Heif& h) {
             h.construction = 0;
             h.idat = false;
             // A length of 0x7FFFFFFF is reported as too large rather than as a broken file.
             h.extent_length = 0x7FFFFFFF;
         }),
            "Exif data too large" },
    };
    for (auto const& c : cases) {
        auto make = make_of(heif_file(c.heif));
        ASSERT_FALSE(make) << c.name;
        EXPECT_EQ(make.error(), c.error) << c.name;
    }
}

TEST(HeifExif, BoxErrors)
{
    // A valid ftyp that passes the brand check, so each case fails on the boxes after it.
    auto type = ftyp("heic", { "mif1" });
    struct Case {
        const char* name;
        ByteVector file;
        const char* error;
    };
    // A size of 1 means a 64-bit size follows the type, making the header 16 bytes, so a large
    // size of 8 is below it. A huge size to skip gives "Large seek not supported".
    const Case cases[] = {
        { "size below the header", type + be32(4) + bytes_of("free"), "Invalid box size" },
        { "large size below its header", type + be32(1) + bytes_of("free") + be64(8), "Invalid box size" },
        { "cut-off header", type + be32(100), "Broken HEIF file" },
        { "meta cut off", type + be32(100) + bytes_of("meta") + ByteVector(10), "Broken HEIF file" },
        { "no meta box", type + box("mdat", ByteVector(4)), "No Exif data found in HEIF" },
        { "huge box to skip", type + be32(1) + bytes_of("free") + be64(0xFFFFFFFFFFFFFFF0), "Large seek not supported" },
        { "meta child past its parent", type + full_box("meta", 0, be32(50) + bytes_of("iinf")), "Invalid box size" },
        { "iloc too short", type + full_box("meta", 0, full_box("iinf", 0, be16(1) + full_box("infe", 2, be16(1) + be16(0) + bytes_of("Exif"))) + full_box("iloc", 1, ByteVector(2))), "Box too small" },
    };
    for (auto const& c : cases) {
        auto make = make_of(c.file);
        ASSERT_FALSE(make) << c.name;
        EXPECT_EQ(make.error(), c.error) << c.name;
    }
}

} // namespace
} // namespace velmora::test
