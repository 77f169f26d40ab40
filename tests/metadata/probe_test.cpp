/*
 * Checks classify_head, which names a media kind from a file's opening bytes, or gives nothing
 * when the bytes fit no kind it knows. Each case builds a head with the ISO box, EBML, TIFF or
 * JPEG builders and passes it through classify, which cuts it to at most 128 bytes. Some cases
 * therefore show what happens when the telling bytes lie past that limit.
 */
#include "builders.hpp"

#include "file_lib/readers/media_probe.hpp"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using file_lib::readers::classify_head;
using file_lib::readers::MediaKind;

// One table row: a label for failure messages, the head bytes, and the kind expected, or nothing.
struct ProbeCase {
    const char* name;
    ByteVector head;
    std::optional<MediaKind> kind;
};

// An 8-byte box header that claims a 16-byte mdat box; only the header itself has to be inside the
// head.
ByteVector mdat_header() { return be32(16) + bytes_of("mdat"); }

// The probe never sees more than the file's first 128 bytes.
std::optional<MediaKind> classify(const ByteVector& file)
{
    // Takes min(size, 128) bytes, so an empty or short file gives a shorter span instead of
    // reading past its end.
    return classify_head(file_lib::readers::Bytes(file).first(std::min<std::size_t>(file.size(), 128)));
}

TEST(MediaProbe, ClassifiesHeads)
{
    // This box is 8 + 4 + 130 = 142 bytes, more than the 128-byte head, and the case expects
    // nothing for it.
    auto long_ftyp = box("ftyp", bytes_of("isom") + ByteVector(130));
    // Cases cover ftyp major and compatible brands (including a brand found at an unaligned
    // position), the mdat and wide fallbacks, the EBML DocType, and the TIFF and JPEG signatures.
    // PNG, WebP, GIF, BMP, text and empty input all give nothing.
    const ProbeCase cases[] = {
        { "QuickTime major brand", ftyp("qt  ", {}), MediaKind::quicktime },
        { "HEIC major brand", ftyp("heic", { "mif1" }), MediaKind::heic },
        { "HEIF major brand", ftyp("mif1", {}), MediaKind::heif },
        { "MP4 major brand", ftyp("isom", { "iso2", "mp41" }), MediaKind::mp4 },
        { "3GPP major brand", ftyp("3gp5", {}), MediaKind::three_gpp },
        { "3G2 major brand is MP4", ftyp("3g2a", {}), MediaKind::mp4 },
        { "AVIF with mif1 is an image", ftyp("avif", { "mif1", "miaf" }), MediaKind::heif },
        { "QuickTime list wins over HEIF", ftyp("zzzz", { "mif1", "qt  " }), MediaKind::quicktime },
        { "video list hit with 3gp major", ftyp("3gpX", { "isom" }), MediaKind::three_gpp },
        { "brand found unaligned", box("ftyp", bytes_of("zzzz") + bytes_of("xxmp42xx")), MediaKind::mp4 },
        { "unknown brands, mdat in head", ftyp("zzzz", {}) + mdat_header(), MediaKind::mp4 },
        { "unknown brands, no mdat", ftyp("zzzz", {}) + box("free", {}), std::nullopt },
        { "ftyp body under four bytes", box("ftyp", bytes_of("qt")), std::nullopt },
        { "ftyp longer than the head", long_ftyp, std::nullopt },
        { "wide then mdat", box("wide", {}) + mdat_header(), MediaKind::quicktime },
        { "wide without mdat", box("wide", {}) + box("free", {}), std::nullopt },
        { "old QuickTime starting with moov", box("moov", {}) + mdat_header(), std::nullopt },
        { "WebM", ebml_header("webm"), MediaKind::webm },
        { "Matroska", ebml_header("matroska"), MediaKind::matroska },
        { "other DocType is Matroska", ebml_header("foo"), MediaKind::matroska },
        { "DocType only after the EBML header",
            ebml_element(0x1A45DFA3, ebml_element(0x4286, { std::byte { 1 } })) + ebml_element(0x4282, bytes_of("webm")), std::nullopt },
        { "EBML without DocType", ebml_element(0x1A45DFA3, ebml_element(0x4286, { std::byte { 1 } })), std::nullopt },
        { "TIFF little-endian", bytes_of(std::string_view("II*\0\x08\0\0\0", 8)), MediaKind::tiff },
        { "TIFF big-endian", bytes_of(std::string_view("MM\0*\0\0\0\x08", 8)), MediaKind::tiff },
        { "TIFF without directory offset", bytes_of(std::string_view("II*\0\x08\0", 6)), std::nullopt },
        { "JPEG", jpeg_soi(), MediaKind::jpeg },
        { "PNG", bytes_of("\x89PNG\r\n\x1A\n"), std::nullopt },
        { "WebP", bytes_of("RIFF\x10\0\0\0WEBPVP8 "), std::nullopt },
        { "GIF", bytes_of("GIF89a"), std::nullopt },
        { "BMP", bytes_of("BM"), std::nullopt },
        { "text", bytes_of("hello, world\n"), std::nullopt },
        { "empty", {}, std::nullopt },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(classify(c.head), c.kind) << c.name;
    }
}

TEST(MediaProbe, MdatMustFollowBoxesWhollyInsideTheHead)
{
    // The ftyp box plus this 208-byte free box already pass 128 bytes, so the mdat header after
    // them lies outside the head.
    auto filler = box("free", ByteVector(200));
    EXPECT_EQ(classify(ftyp("zzzz", {}) + filler + mdat_header()), std::nullopt);
    // A box of size 0 runs to the end of the file, so nothing can follow it.
    EXPECT_EQ(classify(ftyp("zzzz", {}) + be32(0) + bytes_of("free") + mdat_header()), std::nullopt);
}

} // namespace
} // namespace velmora::test
