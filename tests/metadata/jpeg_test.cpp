/*
 * Tests the Exif reader on JPEG and bare TIFF input held in memory. Each case builds a file with
 * the builder helpers, wraps it in a MemorySource and calls read_exif_record. error_of reduces the
 * result to its error text, and make_of reduces it to the TIFF Make value as exif_general_text
 * renders it, so a found Make shows up quoted, as in "Canon". Tables of cases cover where the Exif
 * segment may stand among other segments, which broken layouts fail with which message, and which
 * other formats are turned away.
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
using readers::TagGroup;

// The error of reading the file, or nothing.
std::optional<std::string> error_of(const ByteVector& file)
{
    // The source lives only inside this function, and the record is reduced to an error or nothing
    // before the source goes out of scope.
    readers::MemorySource source(file);
    auto record = readers::read_exif_record(source);
    if (record)
        return std::nullopt;
    return record.error();
}

std::optional<std::string> make_of(const ByteVector& file)
{
    // A TIFF file's record reads its values from the source, so the source outlives the lookup.
    readers::MemorySource source(file);
    auto record = readers::read_exif_record(source);
    // On a failed read the error text is returned in the Make's place; the expected Makes here are
    // quoted, so they never match an error text.
    if (!record)
        return record.error();
    auto value = record->lookup(TagGroup::tiff, tags::make);
    return value ? std::optional(exif_general_text(*value)) : std::nullopt;
}

// An APP0 segment with a 14-byte JFIF body. The explicit string_view length keeps the embedded
// zero bytes, which a string_view made from the bare literal would stop at.
ByteVector app0() { return jpeg_segment(0xE0, bytes_of(std::string_view("JFIF\0\1\1\0\0\1\0\1\0\0", 14))); }

TEST(JpegExif, FindsTheFirstExifSegment)
{
    // A scan segment followed by entropy-coded bytes, including 0xFF 0x00, which inside scan data
    // is a stuffed byte and not a marker; the reader must step over all of it to reach the Exif
    // segment that follows.
    auto sos_with_data = jpeg_segment(0xDA, ByteVector(10))
        + ByteVector { std::byte { 0x12 }, std::byte { 0xFF }, std::byte { 0x00 }, std::byte { 0x34 } };
    struct Case {
        const char* name;
        ByteVector file;
        std::optional<std::string> make;
    };
    // Each case names the Make expected from the first Exif APP1 segment reached. APP1 segments
    // without the Exif identifier, such as XMP or one too short to hold it, are passed over, and
    // the last case expects nothing because its block has no Make.
    const Case cases[] = {
        { "after APP0", jpeg_soi() + app0() + jpeg_exif_segment(sample_tiff("Canon")) + jpeg_eoi(), "\"Canon\"" },
        { "first of two", jpeg_soi() + jpeg_exif_segment(sample_tiff("One")) + jpeg_exif_segment(sample_tiff("Two")), "\"One\"" },
        { "XMP APP1 is passed over",
            jpeg_soi() + jpeg_segment(0xE1, bytes_of("http://ns.adobe.com/xap/1.0/")) + jpeg_exif_segment(sample_tiff("Nikon")),
            "\"Nikon\"" },
        { "APP1 shorter than six bytes is passed over",
            jpeg_soi() + jpeg_segment(0xE1, bytes_of("Exif")) + jpeg_exif_segment(sample_tiff("Sony")), "\"Sony\"" },
        { "fill bytes, stand-alone markers and scan data",
            jpeg_soi() + ByteVector { std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xD0 },
                             std::byte { 0xFF }, std::byte { 0x01 } }
                + sos_with_data + jpeg_exif_segment(sample_tiff("Leica")),
            "\"Leica\"" },
        { "stray bytes after a segment", jpeg_soi() + app0() + ByteVector { std::byte { 0x12 }, std::byte { 0x34 } }
            + jpeg_exif_segment(sample_tiff("Ricoh")),
            "\"Ricoh\"" },
        { "EXIF block with no Make", jpeg_soi() + jpeg_exif_segment(TiffBuilder().build()), std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(make_of(c.file), c.make) << c.name;
}

TEST(JpegExif, SegmentErrors)
{
    auto exif = jpeg_exif_segment(sample_tiff());
    auto cut_exif = jpeg_soi() + exif;
    // Dropping the last three bytes leaves the segment's length pointing past the end of the data.
    cut_exif.resize(cut_exif.size() - 3);
    struct Case {
        const char* name;
        ByteVector file;
        const char* error;
    };
    // An EOI before the Exif segment gives the same "not found" text as a file with no Exif
    // segment, so an Exif segment after EOI is never reached. A file that simply ends without EOI
    // is reported as broken instead.
    const Case cases[] = {
        { "no Exif segment", jpeg_soi() + app0() + jpeg_eoi(), "No Exif data found in JPEG" },
        { "second SOI", jpeg_soi() + app0() + jpeg_soi() + exif, "Unexpected SOI" },
        { "end of image after a segment", jpeg_soi() + app0() + jpeg_eoi() + exif, "No Exif data found in JPEG" },
        { "length below 2", jpeg_soi() + ByteVector { std::byte { 0xFF }, std::byte { 0xE0 }, std::byte { 0 }, std::byte { 1 } },
            "Invalid segment length" },
        { "ends between segments", jpeg_soi() + app0(), "Broken JPEG file" },
        { "ends inside a length", jpeg_soi() + ByteVector { std::byte { 0xFF }, std::byte { 0xE0 }, std::byte { 0 } }, "Broken JPEG file" },
        { "ends inside the Exif segment", cut_exif, "Broken JPEG file" },
        { "Exif block broken", jpeg_soi() + jpeg_exif_segment(bytes_of("MM\0*")), "Truncated TIFF header" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(error_of(c.file), c.error) << c.name;
    }
}

TEST(JpegExif, SkipsLargeSegmentsBeyondTheBuffer)
{
    // Segments larger than the 8 KiB read buffer are passed over by seeking.
    ByteVector file = jpeg_soi();
    // Four segments of 60,000 bytes each put about 240,000 bytes ahead of the Exif segment, far
    // past the 8 KiB buffer.
    for (int i = 0; i < 4; ++i)
        file = file + jpeg_segment(0xE2, ByteVector(60000, std::byte { 0xAB }));
    file = file + jpeg_exif_segment(sample_tiff("Fuji")) + jpeg_eoi();
    EXPECT_EQ(make_of(file), "\"Fuji\"");
}

TEST(ImageContainer, OtherFormatsAreUnknown)
{
    // PNG, WebP, GIF, empty input and an HEIC ftyp file all give this same error from
    // read_exif_record.
    for (auto const& file : { bytes_of("\x89PNG\r\n\x1A\n...."), bytes_of("RIFF\0\0\0\0WEBPVP8 "), bytes_of("GIF89a"), ByteVector {},
             ftyp("heic", { "heic" }) }) {
        EXPECT_EQ(error_of(file), "Unknown image format");
    }
}

TEST(ImageContainer, TiffFileIsItsOwnBlock)
{
    auto file = sample_tiff("Pentax");
    // Twenty thousand zero bytes are added after the block; the Make is still expected, so
    // trailing bytes do not disturb reading the file as one TIFF block.
    file.resize(file.size() + 20000);
    EXPECT_EQ(make_of(file), "\"Pentax\"");
}

} // namespace
} // namespace velmora::test
