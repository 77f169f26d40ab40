#include "builders.hpp"
#include "file_lib/exif_tags.hpp"
#include "files_api/file_data.hpp"
#include "files_api/list_files.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

namespace velmora::test {
namespace {

using file_lib::tags::make;

constexpr std::uint64_t mib = 1 << 20;
constexpr int amplifying_files = 150;
const std::string too_long_date = "DateTimeOriginal value too long (text over 2048 bytes)";

void write_file(const std::string& path, const ByteVector& bytes, std::uint64_t size = 0)
{
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (size > bytes.size())
        std::filesystem::resize_file(path, size);
}

// A 64 KB JPEG whose eight facts all point at 8,000 doubles of 309 digits each: 20 MB of text
// before the bound, so that 150 of them took more memory than the machine had.
ByteVector amplifying_jpeg()
{
    ByteVector doubles;
    for (int i = 0; i < 8000; ++i)
        doubles = doubles + be64(0x7FEFFD8F15D42434);
    return jpeg_soi() + jpeg_exif_segment(shared_value_tiff(all_fact_tags, 12, 8000, doubles)) + jpeg_eoi();
}

std::uint64_t address_space_in_use()
{
    std::uint64_t pages = 0;
    if (auto* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs in the child: lists the folder and tells on the standard error stream what went wrong.
int list_and_check(const std::string& folder)
{
    auto files = files_api::get_files_from_dir(folder);
    if (!files) {
        std::fprintf(stderr, "listing failed: %s\n", files.error().c_str());
        return 1;
    }
    if (files->size() != amplifying_files + 3) {
        std::fprintf(stderr, "listed %zu files\n", files->size());
        return 1;
    }
    for (auto const& file : *files) {
        std::string json;
        files_api::write_file_data_json(json, file);
        // Paths, error texts and eight facts within their bound.
        if (json.size() > 20 * 1024) {
            std::fprintf(stderr, "%s: record of %zu bytes\n", file.filename.c_str(), json.size());
            return 1;
        }
        std::string expected_error;
        if (file.filename.starts_with("amplifying"))
            expected_error = too_long_date;
        else if (file.filename == "zeros.tif")
            expected_error = "Make value too long (text over 2048 bytes)";
        auto error = file.exif_error.value_or("");
        if (error != expected_error) {
            std::fprintf(stderr, "%s: error \"%s\", not \"%s\"\n", file.filename.c_str(), error.c_str(), expected_error.c_str());
            return 1;
        }
        if (file.filename == "photo.jpg" && file.exif_data->make != "Canon") {
            std::fprintf(stderr, "photo.jpg: Make lost\n");
            return 1;
        }
    }
    return 0;
}

// Every file's memory is bounded whatever it holds: a folder of files made to take memory is
// listed in a child whose address space is capped, and must still answer for every file.
TEST(ListingOfHostileFiles, AnswersWithinAFixedAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address-space limit";
#endif
    ScratchDir dir;
    auto jpeg = amplifying_jpeg();
    for (int i = 0; i < amplifying_files; ++i)
        write_file(dir / ("amplifying-" + std::to_string(i) + ".jpg"), jpeg);
    // 100 MB of zero bytes in one ASCII value, each once an empty piece of its own.
    write_file(dir / "zeros.tif", shared_value_tiff({ make }, 2, 100'000'000, {}), 100'001'000);
    // 1 GiB with no directory at all, once read whole into memory.
    TiffBuilder empty;
    empty.first_offset(0);
    write_file(dir / "empty.tif", empty.build(), 1024 * mib);
    write_file(dir / "photo.jpg", jpeg_soi() + jpeg_exif_segment(sample_tiff("Canon")) + jpeg_eoi());

    auto budget = address_space_in_use() + 256 * mib;
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit { budget, budget };
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        // Nothing may leave the child but its exit: the test runner must not go on in a copy.
        try {
            ::_exit(list_and_check(dir.path()));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the listing threw %s\n", error.what());
        }
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the listing ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace velmora::test
