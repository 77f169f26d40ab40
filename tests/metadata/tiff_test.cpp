/*
 * Tests parse_tiff on TIFF blocks put together with TiffBuilder. text_of reads each field back as
 * text for a tag within a tag group. The passing cases cover both byte orders, every value type,
 * reading only the primary image, and a tag that appears twice. Malformed blocks are listed as a
 * name, the bytes and the exact error text expected, then checked in one loop. The builder hands
 * out directories as indices, fills them with entries, pointers and next links, and build() lays
 * them out as bytes.
 */
#include "builders.hpp"

#include "file_lib/exif_general_text.hpp"
#include "file_lib/exif_tags.hpp"
#include "file_lib/readers/tiff.hpp"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace file_lib;
using readers::parse_tiff;
using readers::TagGroup;

// Returns nullopt when the record has no field for this group and tag. Otherwise it returns the
// field's value as formatted by exif_general_text, which the cases show quotes ASCII, joins
// several values with ", " and prints rationals unreduced, such as "28/10".
std::optional<std::string> text_of(const readers::ExifRecord& record, TagGroup group, ExifTag tag)
{
    auto value = record.lookup(group, tag);
    if (!value)
        return std::nullopt;
    return exif_general_text(*value);
}

TEST(TiffBlock, ReadsDirectoriesInBothByteOrders)
{
    // Both byte orders must give the same texts, so the builder's endianness is the only thing
    // that changes between passes.
    for (auto order : { ByteOrder::big, ByteOrder::little }) {
        TiffBuilder tiff(order);
        auto ifd0 = tiff.directory();
        auto exif = tiff.directory();
        // The explicit length of 6 keeps the terminating NUL in the ASCII value, because a
        // string_view built from the bare literal would stop before it. The text read back is
        // "Canon" without the NUL.
        tiff.ascii(ifd0, tags::make, std::string_view("Canon\0", 6));
        tiff.pointer(ifd0, tags::exif_ifd_pointer, exif);
        tiff.shorts(exif, tags::photographic_sensitivity, { 100, 200 });
        tiff.rational(exif, tags::f_number, 28, 10);
        auto record = parse_tiff(tiff.build());
        ASSERT_TRUE(record) << record.error();
        EXPECT_EQ(text_of(*record, TagGroup::tiff, tags::make), "\"Canon\"");
        EXPECT_EQ(text_of(*record, TagGroup::exif, tags::photographic_sensitivity), "100, 200");
        EXPECT_EQ(text_of(*record, TagGroup::exif, tags::f_number), "28/10");
        // The group is part of the key: Make is not an Exif-directory field.
        EXPECT_EQ(text_of(*record, TagGroup::exif, tags::make), std::nullopt);
    }
}

TEST(TiffBlock, DecodesEveryTypeAndKeepsUnknownTypesAsPositions)
{
    TiffBuilder tiff(ByteOrder::little);
    auto ifd0 = tiff.directory();
    // Entries are written raw as tag, TIFF type number, count and value bytes, little-endian: type
    // 1 is BYTE, 8 SSHORT, 10 SRATIONAL, 11 FLOAT and 7 UNDEFINED.
    tiff.entry(ifd0, 1, 1, 2, { std::byte { 7 }, std::byte { 255 } });
    // Little-endian FE FF is 0xFFFE, which read as a signed 16-bit value is -2.
    tiff.entry(ifd0, 2, 8, 1, { std::byte { 0xFE }, std::byte { 0xFF } });
    // The numerator FF FF FF FF is -1 as a signed 32-bit value and the denominator is 3, so the
    // pair reads as -1/3.
    tiff.entry(ifd0, 3, 10, 1, { std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF },
                                 std::byte { 3 }, std::byte { 0 }, std::byte { 0 }, std::byte { 0 } });
    // The bytes 00 00 20 40 read little-endian are 0x40200000, the IEEE single-precision value
    // 2.5.
    tiff.entry(ifd0, 4, 11, 1, { std::byte { 0 }, std::byte { 0 }, std::byte { 0x20 }, std::byte { 0x40 } });
    tiff.entry(ifd0, 5, 7, 3, { std::byte { 0x41 }, std::byte { 0x70 }, std::byte { 0 } });
    // Type 99 has no decoding. Its field keeps the type, the count and the position of its value
    // field instead of failing the read.
    tiff.entry(ifd0, 6, 99, 5, {});
    auto record = parse_tiff(tiff.build());
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(text_of(*record, TagGroup::tiff, 1), "7, 255");
    EXPECT_EQ(text_of(*record, TagGroup::tiff, 2), "-2");
    EXPECT_EQ(text_of(*record, TagGroup::tiff, 3), "-1/3");
    EXPECT_EQ(text_of(*record, TagGroup::tiff, 4), "2.5");
    EXPECT_EQ(text_of(*record, TagGroup::tiff, 5), "0x417000");
    // Header 8 + count 2 + five entries of 12, then this entry's tag, type and count.
    EXPECT_EQ(text_of(*record, TagGroup::tiff, 6), "unknown value (type=99, count=5, offset=0x4e)");
}

TEST(TiffBlock, OnlyThePrimaryImageCountsAndTheLastEntryWins)
{
    TiffBuilder tiff;
    auto ifd0 = tiff.directory();
    auto exif0 = tiff.directory();
    auto ifd1 = tiff.directory();
    auto exif1 = tiff.directory();
    tiff.ascii(ifd0, tags::model, std::string_view("first\0", 6));
    tiff.pointer(ifd0, tags::exif_ifd_pointer, exif0);
    // A second Model entry in the same directory replaces the first, so the record holds "second".
    tiff.ascii(ifd0, tags::model, std::string_view("second\0", 7));
    tiff.ascii(exif0, tags::lens_model, std::string_view("lens\0", 5));
    // IFD1 hangs off IFD0's next link. Neither its Make nor the Exif directory it points to
    // reaches the record, as the last two checks show.
    tiff.next(ifd0, ifd1);
    tiff.ascii(ifd1, tags::make, std::string_view("thumb\0", 6));
    tiff.pointer(ifd1, tags::exif_ifd_pointer, exif1);
    tiff.ascii(exif1, tags::date_time_original, std::string_view("2024:05:01 08:30:00\0", 20));
    auto record = parse_tiff(tiff.build());
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(text_of(*record, TagGroup::tiff, tags::model), "\"second\"");
    EXPECT_EQ(text_of(*record, TagGroup::exif, tags::lens_model), "\"lens\"");
    EXPECT_EQ(text_of(*record, TagGroup::tiff, tags::make), std::nullopt);
    EXPECT_EQ(text_of(*record, TagGroup::exif, tags::date_time_original), std::nullopt);
}

TEST(TiffBlock, FirstOffsetZeroHasNoFields)
{
    TiffBuilder tiff;
    // A first-directory offset of 0 means there is no directory at all, which reads as an empty
    // record rather than an error.
    tiff.first_offset(0);
    auto record = parse_tiff(tiff.build());
    ASSERT_TRUE(record) << record.error();
    EXPECT_TRUE(record->fields().empty());
}

// One row of the failure table: a label for assertion messages, the block to parse and the exact
// error text expected.
struct ErrorCase {
    const char* name;
    ByteVector block;
    const char* error;
};

// Builds length empty directories, each linked to the next through its next-directory offset. With
// length 0 or 1 no link is made.
ByteVector chain_of(std::size_t length)
{
    TiffBuilder tiff;
    for (std::size_t i = 0; i < length; ++i)
        tiff.directory();
    for (std::size_t i = 0; i + 1 < length; ++i)
        tiff.next(i, i + 1);
    return tiff.build();
}

// Passes the first directory's index to fill, which adds entries and further directories, and then
// lays out the bytes.
ByteVector with_ifd0(auto fill)
{
    TiffBuilder tiff;
    auto ifd0 = tiff.directory();
    fill(tiff, ifd0);
    return tiff.build();
}

TEST(TiffBlock, StructuralErrorsEndTheRead)
{
    // Takes its copy by value and truncates it, so the block passed in stays whole.
    auto cut = [](ByteVector bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    auto exif_value_beyond = with_ifd0([](TiffBuilder& t, std::size_t ifd0) {
        auto exif = t.directory();
        t.ascii(ifd0, tags::make, std::string_view("Canon\0", 6));
        t.pointer(ifd0, tags::exif_ifd_pointer, exif);
        // An ASCII value of 40 bytes at offset 0xFFF0 lies past the end of this small block. The
        // failure ends the whole read even though IFD0's Make was already read.
        t.entry_at(exif, tags::lens_model, 2, 40, 0xFFF0);
    });
    auto sub_with_next = with_ifd0([](TiffBuilder& t, std::size_t ifd0) {
        auto exif = t.directory();
        t.pointer(ifd0, tags::exif_ifd_pointer, exif);
        // Gives the Exif sub-directory a next-directory offset of 8, which a sub-directory may not
        // have.
        t.next_raw(exif, 8);
    });
    // A GPS pointer stored as SHORT rather than LONG is rejected as an invalid pointer.
    auto short_pointer = with_ifd0([](TiffBuilder& t, std::size_t ifd0) { t.shorts(ifd0, tags::gps_ifd_pointer, { 8 }); });
    auto interop_loop = with_ifd0([](TiffBuilder& t, std::size_t ifd0) {
        auto exif = t.directory();
        t.pointer(ifd0, tags::exif_ifd_pointer, exif);
        // A LONG pointer with count 2 is invalid on its count alone, so its offset of 8, the start
        // of IFD0, is never walked.
        t.entry_at(exif, tags::interoperability_ifd_pointer, 4, 2, 8);
    });
    auto pointer_outside = with_ifd0([](TiffBuilder& t, std::size_t ifd0) {
        // A pointer far beyond the block fails when the entry count of the directory it names
        // cannot be read.
        t.entry_at(ifd0, tags::exif_ifd_pointer, 4, 1, 0x7FFFFFFF);
    });
    auto nine = chain_of(9);
    // Each truncation error names the first structure that does not fit. In the 9-byte block,
    // offset 9 leaves no room for the 2-byte count. A count of 2 needs 24 bytes of entries, but
    // only 12 follow. Cutting a one-directory chain to 12 bytes leaves 2 of the 4 next-offset
    // bytes.
    const ErrorCase cases[] = {
        { "seven bytes", bytes_of("MM\0*\0\0\0"), "Truncated TIFF header" },
        { "byte order", bytes_of(std::string_view("MI\0*\0\0\0\x08", 8)), "Invalid TIFF byte order" },
        { "not 42", bytes_of(std::string_view("MM\0+\0\0\0\x08", 8)), "Invalid forty two" },
        { "eight directories are fine, nine are not", nine, "Limit the IFD count to 8" },
        { "directory offset past the end", bytes_of(std::string_view("MM\0*\0\0\0\x09\0", 9)), "Truncated IFD count" },
        { "entries cut off", bytes_of(std::string_view("MM\0*\0\0\0\x08", 8)) + be16(2) + ByteVector(12), "Truncated IFD" },
        { "next offset cut off", cut(chain_of(1), 12), "Truncated next IFD offset" },
        { "Exif value beyond the block", exif_value_beyond, "Truncated field value" },
        { "pointer of type SHORT", short_pointer, "Invalid pointer" },
        { "pointer of count 2", interop_loop, "Invalid pointer" },
        { "pointer outside the block", pointer_outside, "Truncated IFD count" },
        { "sub-directory with a next directory", sub_with_next, "Unexpected next IFD" },
    };
    for (auto const& c : cases) {
        auto record = parse_tiff(c.block);
        ASSERT_FALSE(record) << c.name;
        EXPECT_EQ(record.error(), c.error) << c.name;
    }
    // Eight chained directories stay within the limit that nine exceed.
    EXPECT_TRUE(parse_tiff(chain_of(8))) << "eight directories";
}

TEST(TiffBlock, EntryCountPerDirectoryIsBoundedByTheBlock)
{
    // A directory claiming 65,535 entries in a 20-byte block.
    auto block = bytes_of(std::string_view("MM\0*\0\0\0\x08\xFF\xFF", 10)) + ByteVector(10);
    // 65,535 entries of 12 bytes would need 786,420 bytes, but only 10 remain after the count, so
    // the read stops on the directory's size alone.
    auto record = parse_tiff(block);
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error(), "Truncated IFD");
}

TEST(TiffBlock, RepeatedPointersMeetTheFieldLimit)
{
    // Each of IFD0's entries leads to the same full Exif directory: without a limit on the fields
    // read, a small block could make the reader walk billions of entries.
    TiffBuilder tiff;
    auto ifd0 = tiff.directory();
    auto exif = tiff.directory();
    // 2,000 pointers, each reaching 2,000 entries, would be 4,000,000 entry reads from a block of
    // about 48,000 bytes.
    for (int i = 0; i < 2000; ++i)
        tiff.pointer(ifd0, tags::exif_ifd_pointer, exif);
    for (int i = 0; i < 2000; ++i)
        tiff.shorts(exif, tags::photographic_sensitivity, { 100 });
    auto record = parse_tiff(tiff.build());
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error(), "Too many IFD entries");
}

} // namespace
} // namespace velmora::test
