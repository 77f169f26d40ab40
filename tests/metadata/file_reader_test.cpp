/*
 * Checks platform::FileReader against real files in the temp directory: opening, reading, seeking,
 * sizing, a move and close, and the texts of OS errors. A reader fixes the file's size when it is
 * opened, so reads stop there even while the file grows. A JPEG cut short at opening therefore
 * fails as broken, even though the rest of it is appended later. Error texts carry the OS message
 * and its errno, as in "(os error 2)".
 */
#include "builders.hpp"

#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/exif_reader.hpp"
#include "platform/file_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velmora::test {
namespace {

using platform::FileReader;

// Copies every byte into a string so that a buffer compares with a literal.
std::string text_of(std::span<const std::byte> bytes) { return { reinterpret_cast<const char*>(bytes.data()), bytes.size() }; }

TEST(PlatformFileReader, ReadsSeeksAndSizes)
{
    // The process id in the name keeps runs in parallel processes off one file.
    auto path = std::filesystem::temp_directory_path() / ("velmora-reader-" + std::to_string(::getpid()));
    std::ofstream(path) << "0123456789";
    auto file = FileReader::open(path.string());
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->size(), 10u);

    std::array<std::byte, 4> buffer {};
    EXPECT_EQ(file->read(buffer), 4u);
    EXPECT_EQ(text_of(buffer), "0123");
    ASSERT_TRUE(file->seek(8));
    EXPECT_EQ(file->read(buffer), 2u);
    EXPECT_EQ(text_of(std::span(buffer).first(2)), "89");
    // Seeking past the end succeeds; only the read after it comes back empty.
    ASSERT_TRUE(file->seek(100));
    EXPECT_EQ(file->read(buffer), 0u);

    // Moving hands the descriptor over; the moved-from reader owns nothing.
    FileReader moved = std::move(*file);
    ASSERT_TRUE(moved.seek(0));
    EXPECT_EQ(moved.read(buffer), 4u);
    moved.close();
    // After close, reads fail with the EBADF text rather than succeeding.
    EXPECT_EQ(moved.read(buffer).error(), "Bad file descriptor (os error 9)");
    std::filesystem::remove(path);
}

void append(const std::filesystem::path& path, const ByteVector& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that keeps growing (a download, a recording) must still come to an end.
TEST(PlatformFileReader, ReadsOnlyAsFarAsTheSizeAtOpening)
{
    auto path = std::filesystem::temp_directory_path() / ("velmora-growing-" + std::to_string(::getpid()));
    std::ofstream(path) << "0123456789";
    auto file = FileReader::open(path.string());
    ASSERT_TRUE(file) << file.error();
    // Six bytes are added after opening, so the file on disk holds 16 while the reader keeps 10.
    append(path, bytes_of("abcdef"));

    EXPECT_EQ(file->size(), 10u);
    std::array<std::byte, 16> buffer {};
    EXPECT_EQ(file->read(buffer), 10u);
    EXPECT_EQ(file->read(buffer), 0u);
    ASSERT_TRUE(file->seek(8));
    // read_some also stops at offset 10, the size at opening.
    EXPECT_EQ(file->read_some(buffer), 2u);
    EXPECT_EQ(file->read_some(buffer), 0u);
    ASSERT_TRUE(file->seek(12));
    EXPECT_EQ(file->read(buffer), 0u);

    // A JPEG cut off when it was opened stays cut off, whatever is written after.
    std::filesystem::resize_file(path, 0);
    // At opening the file holds SOI and one APP0 segment of 20 zero bytes, with no further segment
    // and no EOI.
    append(path, jpeg_soi() + jpeg_segment(0xE0, ByteVector(20)));
    auto jpeg = FileReader::open(path.string());
    ASSERT_TRUE(jpeg) << jpeg.error();
    append(path, jpeg_exif_segment(sample_tiff()) + jpeg_eoi());
    file_lib::readers::FileSource source(*jpeg);
    auto record = file_lib::readers::read_exif_record(source);
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error(), "Broken JPEG file");
    std::filesystem::remove(path);
}

TEST(PlatformFileReader, OpenErrorsAreOsTexts)
{
    auto missing = FileReader::open("/nonexistent/velmora/file");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

} // namespace
} // namespace velmora::test
