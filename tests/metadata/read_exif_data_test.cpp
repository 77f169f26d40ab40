/*
 * Runs read_exif_data end to end on files on disk: fixture files from a media directory, and files
 * built with the test builders and written into a scratch directory. Each outcome carries either
 * exif_data or exif_error, and facts_of flattens the data into eight optional texts so a whole
 * result is compared at once. The tests cover real photos and videos, exact error texts, which of
 * repeated or thumbnail tags counts, the 2048-byte bound on a fact's text, sparse gibibyte files,
 * and values lying across the first read's bounds. A global environment sets the time zone to UTC
 * before any test runs.
 */
#include "builders.hpp"

#include "file_lib/exif_tags.hpp"
#include "file_lib/read_exif_data.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {
namespace {

using file_lib::ExifData;
using file_lib::ExifOutcome;
using file_lib::read_exif_data;
namespace fs = std::filesystem;

// Video dates are local times; every expectation here is in UTC.
class UtcZone : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        // tzset makes the C library reread TZ; without it, local-time conversions would keep the
        // zone read before.
        tzset();
    }
};
// Registered during static initialisation, before main, so gtest owns the environment and calls
// SetUp before the first test.
const auto* const utc_zone = ::testing::AddGlobalTestEnvironment(new UtcZone);

std::string fixture(std::string_view name)
{
    // VELMORA_FIXTURES, when set, names the fixture root; otherwise the relative path resolves
    // against the directory the tests run in.
    const char* root = std::getenv("VELMORA_FIXTURES");
    return std::string(root ? root : "tests/fixtures") + "/media/" + std::string(name);
}

class ScratchDir {
public:
    ScratchDir()
        : m_path(fs::temp_directory_path() / ("velmora-metadata-" + std::to_string(::getpid()) + "-" + std::to_string(next())))
    {
        fs::create_directories(m_path);
    }
    // Removes the directory and every file written into it when the test's scope ends.
    ~ScratchDir() { fs::remove_all(m_path); }

    std::string write(std::string_view name, const ByteVector& bytes) const
    {
        auto path = m_path / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // Only forms the path and creates no file. It serves for a missing file or a FIFO, and with an
    // empty name it gives the directory itself.
    std::string path(std::string_view name) const { return (m_path / name).string(); }
    // Writes bytes, then makes the file size bytes long; what lies past bytes is a hole of zeros.
    std::string write_sparse(std::string_view name, const ByteVector& bytes, std::uint64_t size) const
    {
        auto path = write(name, bytes);
        // Growing the file past the written bytes leaves a zero-filled tail, which on
        // sparse-capable file systems need not take disk space; this keeps the gibibyte files
        // below cheap to make.
        fs::resize_file(path, size);
        return path;
    }

private:
    static int next()
    {
        static int counter = 0;
        return ++counter;
    }
    fs::path m_path;
};

using Facts = std::array<std::optional<std::string>, 8>;

// The order is date, make, camera, lens, focal length, aperture, shutter, ISO; every Facts literal
// below follows it.
Facts facts_of(const ExifData& d) { return { d.date, d.make, d.camera, d.lens, d.focal_length, d.aperture, d.shutter, d.iso }; }

constexpr std::nullopt_t none = std::nullopt;

TEST(MetadataOfOneFile, RealFiles)
{
    struct Case {
        const char* file;
        Facts facts;
    };
    // photo.jpg and photo.heic share this expectation, so the JPEG and HEIC containers must give
    // the same eight facts.
    const Facts canon { "2024-05-01 08:30:00", "Canon", "Canon EOS R5", "RF50mm F1.8 STM", "50", "2.8", "1/250", "100" };
    const Case cases[] = {
        { "photo.jpg", canon },
        { "photo.heic", canon },
        { "photo.tif", { "2023-12-24 18:05:09", "NIKON", "NIKON D850", none, none, "4", "1/60", "400" } },
        { "clip.mov", { "2024-05-01 00:30:00", "Apple", "iPhone 15 Pro", none, none, none, none, none } },
        { "clip.mp4", { "2023-01-02 03:04:05", none, none, none, none, none, none, none } },
        { "clip.webm", { "2022-06-07 08:09:10", none, none, none, none, none, none, none } },
        { "clip.mkv", { none, none, none, none, none, none, none, none } },
    };
    for (auto const& c : cases) {
        auto outcome = read_exif_data(fixture(c.file));
        // A streamed message is evaluated only when the assertion fails, so exif_error is
        // dereferenced only when it holds a value.
        ASSERT_FALSE(outcome.exif_error) << c.file << ": " << *outcome.exif_error;
        ASSERT_TRUE(outcome.exif_data) << c.file;
        EXPECT_EQ(facts_of(*outcome.exif_data), c.facts) << c.file;
    }
}

// Files read one after another over one pair and one room, as a listing reads them, give what
// each gives read alone: nothing of a file before, read or failed, is left in the next one's.
TEST(MetadataOfOneFile, FilesReadOneAfterAnotherAreEachReadAlone)
{
    // Failing files (plain.jpg, image.png, README.md) sit between readable ones, and photo.tif and
    // photo.jpg repeat. State left by a success or a failure would therefore show in the next
    // file's result.
    const char* files[] = { "photo.jpg", "photo.tif", "plain.jpg", "photo.heic", "image.png", "photo.tif", "clip.mov",
        "photo.jpg", "README.md", "photo.jpg" };
    std::optional<std::string> exif_error;
    std::optional<ExifData> exif_data;
    file_lib::MetadataRoom room;
    for (auto file : files) {
        file_lib::read_exif_data(platform::FileReader::open(fixture(file)), exif_error, exif_data, room);
        auto alone = read_exif_data(fixture(file));
        EXPECT_EQ(exif_error, alone.exif_error) << file;
        ASSERT_EQ(exif_data.has_value(), alone.exif_data.has_value()) << file;
        if (exif_data) {
            EXPECT_EQ(facts_of(*exif_data), facts_of(*alone.exif_data)) << file;
        }
        // The room is expected empty after every call, whatever the outcome.
        EXPECT_TRUE(room.fields.empty()) << file;
    }
}

TEST(MetadataOfOneFile, ErrorTexts)
{
    ScratchDir dir;
    // An mdat body of eight bytes, after which the file ends with no moov box.
    auto short_video = ftyp("isom", {}) + box("mdat", ByteVector(8));
    auto cut_video = ftyp("isom", {}) + box("mdat", ByteVector(300));
    // The mdat box claims 8 + 300 = 308 bytes, but the file is cut to 200, so the box's end lies
    // past the file's end; this case expects an io error and not a parse failure.
    cut_video.resize(200);
    struct Case {
        std::string path;
        std::string error;
    };
    // Errors come in layers: an unknown signature gives "unrecognized file format", an open
    // failure gives the OS message and number after "parse failed", and a JPEG or HEIC problem
    // gives that reader's own text.
    const Case cases[] = {
        { fixture("plain.jpg"), "No Exif data found in JPEG" },
        { fixture("image.png"), "unrecognized file format" },
        { dir.write("empty.jpg", {}), "unrecognized file format" },
        { dir.write("notes.txt", bytes_of("hello\n")), "unrecognized file format" },
        { dir.write("gif.gif", bytes_of("GIF89a\1\0\1\0")), "unrecognized file format" },
        { dir.path("missing.jpg"), "parse failed: No such file or directory (os error 2)" },
        { dir.path(""), "parse failed: Is a directory (os error 21)" },
        { dir.write("short.mp4", short_video), "parse failed: unexpected end of file" },
        { dir.write("cut.mp4", cut_video), "io error: unexpected end of file" },
        { dir.write("broken.jpg", jpeg_soi() + jpeg_segment(0xE0, ByteVector(20))), "Broken JPEG file" },
        { dir.write("no-brand.heic", ftyp("heic", { "heic" }) + box("mdat", {})), "Unknown image format" },
    };
    for (auto const& c : cases) {
        auto outcome = read_exif_data(c.path);
        EXPECT_FALSE(outcome.exif_data) << c.path;
        EXPECT_EQ(outcome.exif_error, c.error) << c.path;
    }
}

TEST(MetadataOfOneFile, ImageValuesGoThroughTheirTextRules)
{
    using namespace file_lib;
    TiffBuilder tiff;
    auto ifd0 = tiff.directory();
    auto exif = tiff.directory();
    // Make is stored with quotation marks, Model with trailing zero bytes, the date as 19 spaces
    // and the 35 mm focal length as two shorts, so that each of these values meets its text rule.
    tiff.ascii(ifd0, tags::make, std::string_view("\"ACME\"\0", 7));
    tiff.ascii(ifd0, tags::model, std::string_view("Apple\0\0\0", 8));
    tiff.pointer(ifd0, tags::exif_ifd_pointer, exif);
    tiff.ascii(exif, tags::date_time_original, std::string(19, ' ') + '\0');
    tiff.shorts(exif, tags::focal_length_in_35mm_film, { 0, 50 });
    // An exposure of 3/1000 s is written as 1 over 1000/3, which gives "1/333.3333333333333" in
    // the expectation below.
    tiff.rational(exif, tags::exposure_time, 3, 1000);
    ScratchDir dir;
    auto outcome = read_exif_data(dir.write("rules.jpg", jpeg_soi() + jpeg_exif_segment(tiff.build()) + jpeg_eoi()));
    // ASSERT_TRUE fails only when exif_data is empty, which is when exif_error is expected to hold
    // the text for the message.
    ASSERT_TRUE(outcome.exif_data) << *outcome.exif_error;
    EXPECT_EQ(facts_of(*outcome.exif_data),
        (Facts { "unknown", "\\\"ACME\\", "Apple\", \"\", ", none, "unknown", none, "1/333.3333333333333", none }));
}

// Of a tag that stands twice in the primary image's directories the entry read last counts; one
// in the thumbnail's directories, or a TIFF tag standing in the Exif directory, counts for nothing.
TEST(MetadataOfOneFile, TheEntryReadLastOfThePrimaryImageCounts)
{
    using namespace file_lib;
    TiffBuilder tiff;
    auto ifd0 = tiff.directory();
    auto exif = tiff.directory();
    auto ifd1 = tiff.directory();
    auto thumbnail_exif = tiff.directory();
    tiff.ascii(ifd0, tags::make, std::string_view("First\0", 6));
    tiff.pointer(ifd0, tags::exif_ifd_pointer, exif);
    // Make stands twice in IFD0, with the Exif pointer between the two entries; the later "Second"
    // is the one expected.
    tiff.ascii(ifd0, tags::make, std::string_view("Second\0", 7));
    tiff.next(ifd0, ifd1);
    tiff.shorts(exif, tags::photographic_sensitivity, { 100 });
    // A TIFF tag placed in the Exif directory; the camera fact is expected to stay empty.
    tiff.ascii(exif, tags::model, std::string_view("Exif's own\0", 11));
    tiff.shorts(exif, tags::photographic_sensitivity, { 200 });
    // IFD1 and its Exif directory describe the thumbnail. None of their values reaches the facts,
    // not even the aperture that no other directory sets.
    tiff.ascii(ifd1, tags::make, std::string_view("Thumbnail\0", 10));
    tiff.ascii(ifd1, tags::model, std::string_view("Thumbnail\0", 10));
    tiff.pointer(ifd1, tags::exif_ifd_pointer, thumbnail_exif);
    tiff.shorts(thumbnail_exif, tags::photographic_sensitivity, { 800 });
    tiff.rational(thumbnail_exif, tags::f_number, 28, 10);
    ScratchDir dir;
    auto outcome = read_exif_data(dir.write("twice.jpg", jpeg_soi() + jpeg_exif_segment(tiff.build()) + jpeg_eoi()));
    ASSERT_TRUE(outcome.exif_data) << *outcome.exif_error;
    EXPECT_EQ(facts_of(*outcome.exif_data), (Facts { none, "Second", none, none, none, none, none, "200" }));
}

TEST(MetadataOfOneFile, AnEmptyTiffDirectoryChainGivesNoValues)
{
    TiffBuilder tiff;
    // A first directory offset of 0 makes the chain empty, and this still counts as a successful
    // read with all eight facts empty.
    tiff.first_offset(0);
    ScratchDir dir;
    auto outcome = read_exif_data(dir.write("empty.tif", tiff.build()));
    ASSERT_TRUE(outcome.exif_data) << *outcome.exif_error;
    EXPECT_EQ(facts_of(*outcome.exif_data), Facts {});
}

TEST(MetadataOfOneFile, VideoFactsFromBuiltFiles)
{
    // A version 0 mvhd whose times are all zero. QuickTime counts time from 1904-01-01, which is
    // the date expected below.
    auto mvhd_at_1904 = full_box("mvhd", 0, ByteVector(16) + ByteVector(80));
    auto hdlr = full_box("hdlr", 0, be32(0) + bytes_of("mdta") + ByteVector(13));
    // The keys box holds version and flags, one entry, then a 32-byte entry: its 4-byte size, the
    // "mdta" namespace and the 24-character key.
    auto keys = box("keys", be32(0) + be32(1) + be32(32) + bytes_of("mdta") + bytes_of("com.apple.quicktime.make"));
    // The item box's type is the key index 1 in big-endian. Its data box holds type 1 (UTF-8) and
    // locale 0 before the text.
    auto items = box("ilst", box(std::string_view("\0\0\0\1", 4), box("data", be32(1) + be32(0) + bytes_of("\"Apple\""))));
    // mdat stands before moov, so the reader must pass over it to reach the metadata.
    auto quicktime = ftyp("qt  ", {}) + box("mdat", ByteVector(200)) + box("moov", mvhd_at_1904 + box("meta", hdlr + keys + items));
    ScratchDir dir;
    auto outcome = read_exif_data(dir.write("old.mov", quicktime));
    ASSERT_TRUE(outcome.exif_data) << *outcome.exif_error;
    // A video's make is its item's text as stored: quotation marks stay.
    EXPECT_EQ(facts_of(*outcome.exif_data), (Facts { "1904-01-01 00:00:00", "\"Apple\"", none, none, none, none, none, none }));
}

// The error expected when a fact's text passes 2048 bytes, naming the field the text came from.
std::string too_long(std::string_view name) { return std::string(name) + " value too long (text over 2048 bytes)"; }

ByteVector jpeg_with(const ByteVector& tiff) { return jpeg_soi() + jpeg_exif_segment(tiff) + jpeg_eoi(); }

// A QuickTime file whose make item is the text given.
ByteVector mov_with_make(std::string_view make)
{
    auto item = box("data", be32(1) + be32(0) + bytes_of(make));
    auto hdlr = full_box("hdlr", 0, be32(0) + bytes_of("mdta") + ByteVector(13));
    auto keys = box("keys", be32(0) + be32(1) + be32(32) + bytes_of("mdta") + bytes_of("com.apple.quicktime.make"));
    auto items = box("ilst", box(std::string_view("\0\0\0\1", 4), item));
    return ftyp("qt  ", {}) + box("moov", box("meta", hdlr + keys + items));
}

TEST(MetadataOfOneFile, AValueWhoseTextPassesTheBoundFailsTheFile)
{
    using namespace file_lib;
    // 8,000 doubles make a 64,000-byte value, shared by every fact tag in the first case.
    ByteVector largest_doubles;
    for (int i = 0; i < 8000; ++i)
        largest_doubles = largest_doubles + be64(0x7FEFFD8F15D42434); // about 1.797e308, 309 digits
    auto long_make = [](std::size_t length) { return mov_with_make(std::string(length, 'A')); };
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string path;
        std::string error;
    };
    // A 64 KB JPEG once gave eight texts of 2.5 million characters, and a sparse TIFF as many
    // empty pieces as its value had zero bytes.
    const Case cases[] = {
        { "eight facts on 8,000 doubles",
            dir.write("doubles.jpg", jpeg_with(shared_value_tiff(all_fact_tags, 12, 8000, largest_doubles))),
            too_long("DateTimeOriginal") },
        { "eight facts on 60,000 zero bytes",
            dir.write("zeros.jpg", jpeg_with(shared_value_tiff(all_fact_tags, 2, 60000, ByteVector(60000)))),
            too_long("DateTimeOriginal") },
        { "the first fact past the bound is named",
            dir.write("model.jpg", jpeg_with(shared_value_tiff({ tags::model, tags::lens_model }, 2, 3000, ByteVector(3000, std::byte { 'a' })))),
            too_long("Model") },
        { "a sparse TIFF with 100 MB of zero bytes in Make",
            dir.write_sparse("zeros.tif", shared_value_tiff({ tags::make }, 2, 100'000'000, {}), 100'001'000),
            too_long("Make") },
        { "a video's make item", dir.write("make.mov", long_make(3000)), too_long("Make") },
    };
    // Each file must fail as a whole with no partial data, and the error names the first fact
    // whose text passes the bound.
    for (auto const& c : cases) {
        auto outcome = read_exif_data(c.path);
        EXPECT_FALSE(outcome.exif_data) << c.name;
        EXPECT_EQ(outcome.exif_error, c.error) << c.name;
    }

    // Exactly 2048 characters still passes, so the bound is inclusive.
    auto make_at_bound = read_exif_data(dir.write("bound.mov", long_make(2048)));
    ASSERT_TRUE(make_at_bound.exif_data) << *make_at_bound.exif_error;
    EXPECT_EQ(make_at_bound.exif_data->make, std::string(2048, 'A'));
}

// The bound is on the text as the record carries it: an image's Make loses its quotation marks
// first, a video's has none, and both are kept up to the same length.
TEST(MetadataOfOneFile, AnImagesMakeAndAVideosHaveOneBound)
{
    // A JPEG whose only value is Make, stored with exactly the bytes given, zero bytes included.
    auto image_make = [](std::string_view stored) {
        TiffBuilder tiff;
        auto ifd0 = tiff.directory();
        tiff.ascii(ifd0, file_lib::tags::make, stored);
        return jpeg_with(tiff.build());
    };
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> make; // nothing: the file fails with too_long("Make")
    };
    // With its trailing zero, a Make of 2048 'A's is 2049 stored bytes yet passes, because the
    // bound applies to the text once the zero is dropped; 2049 'A's fail.
    const Case cases[] = {
        { "image, 2,047", dir.write("2047.jpg", image_make(std::string(2047, 'A') + '\0')), std::string(2047, 'A') },
        { "image, 2,048", dir.write("2048.jpg", image_make(std::string(2048, 'A') + '\0')), std::string(2048, 'A') },
        { "image, 2,049", dir.write("2049.jpg", image_make(std::string(2049, 'A') + '\0')), std::nullopt },
        // Only the first bytes of a long value are read: they must not pass for all of it.
        { "image, 2,048 and more after a zero byte",
            dir.write("more.jpg", image_make(std::string(2048, 'A') + '\0' + std::string(900, 'b') + '\0')), std::nullopt },
        { "video, 2,047", dir.write("2047.mov", mov_with_make(std::string(2047, 'A'))), std::string(2047, 'A') },
        { "video, 2,048", dir.write("2048.mov", mov_with_make(std::string(2048, 'A'))), std::string(2048, 'A') },
        { "video, 2,049", dir.write("2049.mov", mov_with_make(std::string(2049, 'A'))), std::nullopt },
    };
    for (auto const& c : cases) {
        auto outcome = read_exif_data(c.path);
        if (c.make) {
            ASSERT_TRUE(outcome.exif_data) << c.name << ": " << *outcome.exif_error;
            EXPECT_EQ(outcome.exif_data->make, c.make) << c.name;
        } else {
            EXPECT_EQ(outcome.exif_error, too_long("Make")) << c.name;
        }
    }
}

// Files whose pointers lead many times to the same directories give the facts of one reading.
TEST(MetadataOfOneFile, PointerFanOutGivesTheFactsOfOneReading)
{
    ScratchDir dir;
    // However many times the pointers lead back to the same directories, the facts are those of
    // one pass.
    const Facts facts { "2024-05-01 08:30:00", "Canon", none, "fan", none, none, none, none };
    for (auto order : { ByteOrder::big, ByteOrder::little }) {
        // The same block is read as a bare TIFF file and wrapped in a JPEG, in both byte orders.
        auto block = fan_out_tiff({ 1300, 0, 800 }, order).bytes;
        for (auto const& path : { dir.write("fanout.tif", block), dir.write("fanout.jpg", jpeg_with(block)) }) {
            auto outcome = read_exif_data(path);
            ASSERT_TRUE(outcome.exif_data) << path << ": " << *outcome.exif_error;
            EXPECT_EQ(facts_of(*outcome.exif_data), facts) << path;
        }
    }
}

TEST(MetadataOfOneFile, ATiffFileIsReadWhereItsOffsetsPoint)
{
    using namespace file_lib;
    // 1 << 30 is the int 1,073,741,824, which fits before it is widened.
    constexpr std::uint64_t gib = 1 << 30;
    // A value at the very end of the file, and one that would run a byte past it.
    auto value_at_end = [](std::uint32_t offset) {
        TiffBuilder tiff;
        auto ifd0 = tiff.directory();
        auto exif = tiff.directory();
        tiff.ascii(ifd0, tags::make, std::string_view("Canon\0", 6));
        tiff.pointer(ifd0, tags::exif_ifd_pointer, exif);
        // A lens model entry of type 2 with a count of 6, whose bytes lie at the given offset
        // rather than inside the built block.
        tiff.entry_at(exif, tags::lens_model, 2, 6, offset);
        return tiff.build();
    };
    ScratchDir dir;
    auto empty_chain = [] {
        TiffBuilder tiff;
        tiff.first_offset(0);
        return tiff.build();
    }();
    // The file is a sparse 1 GiB with the lens text's offset at gib - 6, so its six bytes are the
    // file's last.
    auto at_end = dir.write_sparse("end.tif", value_at_end(gib - 6), gib);
    {
        int fd = ::open(at_end.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // pwrite at that offset overwrites the zeros in place and leaves the file at exactly 1
        // GiB.
        ASSERT_EQ(::pwrite(fd, "Leica\0", 6, gib - 6), 6);
        ::close(fd);
    }
    struct Case {
        const char* name;
        std::string path;
        std::optional<Facts> facts;
        std::optional<std::string> error;
    };
    // At gib - 5 the six-byte value would end at gib + 1, one byte past the end, and the whole
    // file then fails.
    const std::vector<Case> cases {
        { "1 GiB whose first directory offset is 0", dir.write_sparse("empty.tif", empty_chain, gib),
            Facts { none, none, none, none, none, none, none, none }, none },
        { "1 GiB behind a small block", dir.write_sparse("sample.tif", sample_tiff("Nikon"), gib),
            Facts { "2024-05-01 08:30:00", "Nikon", none, none, none, none, none, none }, none },
        { "a value in the file's last bytes", at_end, Facts { none, "Canon", none, "Leica", none, none, none, none }, none },
        { "a value one byte past the end", dir.write_sparse("past.tif", value_at_end(gib - 5), gib), none,
            "Truncated field value" },
    };
    for (auto const& c : cases) {
        auto outcome = read_exif_data(c.path);
        EXPECT_EQ(outcome.exif_error, c.error) << c.name;
        // Facts are compared only when both sides have them; the has_value check after catches a
        // mismatch in either direction.
        if (c.facts && outcome.exif_data) {
            EXPECT_EQ(facts_of(*outcome.exif_data), *c.facts) << c.name;
        }
        EXPECT_EQ(outcome.exif_data.has_value(), c.facts.has_value()) << c.name;
    }
}

// The bytes at offset, laid over zeros in a file of size bytes.
ByteVector laid_out(std::size_t size, std::initializer_list<std::pair<std::size_t, ByteVector>> parts)
{
    // Precondition: each offset plus its bytes' length is at most size.
    ByteVector file(size);
    for (auto const& [offset, bytes] : parts)
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return file;
}

// A big-endian TIFF file whose one directory, at ifd, holds Make with its text at value.
ByteVector tiff_with_directory_at(std::size_t size, std::uint32_t ifd, std::uint32_t value)
{
    // The 8-byte header: the big-endian mark, 42, and the first directory's offset.
    auto header = bytes_of("MM") + be16(42) + be32(ifd);
    // The directory is 18 bytes: a count of 1, one 12-byte Make entry of type 2 and count 6, and a
    // next offset of 0 that ends the chain.
    auto directory = be16(1) + be16(file_lib::tags::make) + be16(2) + be32(6) + be32(value) + be32(0);
    return laid_out(size, { { 0, header }, { ifd, directory }, { value, bytes_of(std::string_view("Nikon\0", 6)) } });
}

// A JPEG whose Exif segment starts at exif_at, after a filler segment; the file is size bytes.
ByteVector jpeg_with_exif_at(std::size_t exif_at, std::size_t size)
{
    // The 2-byte SOI and the filler's 4-byte marker and length come before the filler's body, so
    // taking 6 off places the Exif segment at exif_at; exif_at must be at least 6.
    auto filler = jpeg_segment(0xE0, ByteVector(exif_at - 2 - 4));
    auto file = jpeg_soi() + filler + jpeg_exif_segment(sample_tiff("Canon"));
    // EOI is added only when it fits. For the case ending at the bound, the file is first bytes
    // and size is first + 2, so EOI lands at first and the file ends at exactly size.
    if (file.size() + 2 <= size) {
        file.resize(size - 2);
        file = file + jpeg_eoi();
    }
    return file;
}

// A file starts with one read of 16 KiB into a buffer of 64 KiB: whatever lies across or past
// either bound, and files shorter than the probe's 128 bytes, give what the same bytes give anywhere.
class FirstReadBounds : public ::testing::TestWithParam<std::size_t> { };
// One run with the first read's bound at 16 KiB and one at 64 KiB, the buffer's size.
INSTANTIATE_TEST_SUITE_P(MetadataOfOneFile, FirstReadBounds, ::testing::Values(16 * 1024, 64 * 1024));

TEST_P(FirstReadBounds, FilesAroundTheBoundGiveWhatTheirBytesHold)
{
    const auto first = static_cast<std::uint32_t>(GetParam());
    const std::size_t exif_bytes = jpeg_exif_segment(sample_tiff("Canon")).size();
    const Facts canon { "2024-05-01 08:30:00", "Canon", none, none, none, none, none, none };
    const Facts nikon { none, "Nikon", none, none, none, none, none, none };
    // The creation time counts seconds from 1904: 2,082,844,800 up to 1970, plus 1,714,523,400 for
    // 2024-05-01 00:30:00 UTC, the date in dated.
    auto mvhd = full_box("mvhd", 0, be32(2082844800u + 1714523400u) + be32(0) + be32(1000) + be32(0) + ByteVector(80));
    auto video_with_moov_at = [&](std::size_t moov_at) {
        auto head = ftyp("isom", { "isom" });
        // The free box's 8-byte header plus its body fill the gap, so moov starts exactly at
        // moov_at.
        return head + box("free", ByteVector(moov_at - head.size() - 8)) + box("moov", mvhd);
    };
    const Facts dated { "2024-05-01 00:30:00", none, none, none, none, none, none, none };
    struct Case {
        const char* name;
        ByteVector bytes;
        std::optional<Facts> facts;
        std::optional<std::string> error;
    };
    // Offsets sit around first. For example, first - 40 starts the Exif segment inside the bound
    // and ends it outside, first - 6 puts the 18-byte directory across the bound, and a directory
    // at first in a file of first + 18 bytes fills the file's last bytes.
    const std::vector<Case> cases {
        { "an Exif segment across the bound", jpeg_with_exif_at(first - 40, first + 4096), canon, none },
        { "an Exif segment ending at the bound", jpeg_with_exif_at(first - exif_bytes, first + 2), canon, none },
        { "an Exif segment wholly past the bound", jpeg_with_exif_at(first + 10, first + 4096), canon, none },
        { "a JPEG exactly as long as the bound", jpeg_with_exif_at(100, first), canon, none },
        { "a TIFF directory past the bound", tiff_with_directory_at(first + 200, first + 20, first + 100), nikon, none },
        { "a TIFF directory across the bound", tiff_with_directory_at(first + 200, first - 6, first + 100), nikon, none },
        { "a TIFF value across the bound", tiff_with_directory_at(first + 200, 8, first - 3), nikon, none },
        { "a TIFF directory in the file's last bytes", tiff_with_directory_at(first + 18, first, 30), nikon, none },
        { "a movie box across the bound", video_with_moov_at(first - 50), dated, none },
        { "a movie box past the bound", video_with_moov_at(first + 1000), dated, none },
        { "a JPEG shorter than the probe", jpeg_soi() + jpeg_eoi(), none, "No Exif data found in JPEG" },
        { "a video of exactly the probe's 128 bytes", laid_out(128, { { 0, ftyp("isom", { "isom" }) } }), none,
            "parse failed: unexpected end of file" },
        { "a video a byte longer than the probe", laid_out(129, { { 0, ftyp("isom", { "isom" }) } }), none,
            "parse failed: no moov box in the file" },
    };
    ScratchDir dir;
    for (auto const& c : cases) {
        // Every case writes the same name. Opening for output truncates the file, so no bytes of a
        // longer earlier case remain.
        auto outcome = read_exif_data(dir.write("file", c.bytes));
        EXPECT_EQ(outcome.exif_error, c.error) << c.name;
        ASSERT_EQ(outcome.exif_data.has_value(), c.facts.has_value()) << c.name;
        if (c.facts) {
            EXPECT_EQ(facts_of(*outcome.exif_data), *c.facts) << c.name;
        }
    }
}

TEST(MetadataOfOneFile, AFifoDoesNotHang)
{
    ScratchDir dir;
    auto path = dir.path("pipe");
    // A FIFO with no writer: an ordinary open for reading would wait for a writer, so the test
    // shows the call returns, with the unknown-format error.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto outcome = read_exif_data(path);
    EXPECT_EQ(outcome.exif_error, "unrecognized file format");
}

} // namespace
} // namespace velmora::test
