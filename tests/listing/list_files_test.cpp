/*
 * Tests the two listing entry points against real folders made in a scratch directory: listing one
 * folder, and listing a list of given paths. Order and membership are checked as vectors of
 * pathnames. Each record is compared field by field with what statx, std::filesystem and
 * read_exif_data report for the file it names. Failures are checked by exact error text: the
 * system's message with its errno in brackets. One test drives visit_files_from_dir with its own
 * sink, which removes files while the listing runs.
 */
#include "file_lib/read_exif_data.hpp"
#include "files_api/list_files.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

using velmora::files_api::FileData;
using velmora::files_api::get_files_from_dir;
using velmora::files_api::get_files_from_paths;
using velmora::files_api::unsigned_128;

namespace {

// Expected error texts; the bracketed number is the errno, 2 being ENOENT.
const std::string missing_text = "No such file or directory (os error 2)";
const std::string nul_text = "paths passed to the system cannot contain NUL characters";

// The creation time of target as statx reports it, in whole milliseconds.
unsigned_128 birth_ms(const std::string& target)
{
    struct statx info {};
    // The return value is not checked. On failure info stays zeroed, so stx_mask lacks STATX_BTIME
    // and the function gives 0.
    statx(AT_FDCWD, target.c_str(), 0, STATX_BTIME, &info);
    // Matches the rule under test for get_created_time: no birth time, or one before 1970, gives
    // 0.
    if (!(info.stx_mask & STATX_BTIME) || info.stx_btime.tv_sec < 0)
        return 0;
    // For example, 1 s and 500'000'000 ns give 1000 + 500 = 1500.
    return static_cast<unsigned_128>(info.stx_btime.tv_sec) * 1000 + info.stx_btime.tv_nsec / 1'000'000;
}

// Checks one record against the file it should describe; target is where a link leads.
void expect_record(const FileData& record, const std::string& pathname, const std::string& filename,
    const std::string& target)
{
    SCOPED_TRACE(pathname);
    EXPECT_EQ(record.pathname, pathname);
    EXPECT_EQ(record.filename, filename);
    // The size is measured at target, not pathname, so a link's record must carry the size of the
    // file it leads to.
    EXPECT_EQ(record.size, std::filesystem::file_size(target));
    EXPECT_TRUE(record.created == birth_ms(target));
    // The record's EXIF outcome must match a fresh read of the same file. Only the presence of
    // exif_data is compared, not its contents.
    auto outcome = velmora::file_lib::read_exif_data(target);
    EXPECT_EQ(record.exif_error, outcome.exif_error);
    EXPECT_EQ(record.exif_data.has_value(), outcome.exif_data.has_value());
    // Exactly one of error and data is set in every record.
    EXPECT_NE(record.exif_error.has_value(), record.exif_data.has_value());
}

std::vector<std::string> pathnames(const std::vector<FileData>& files)
{
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(file.pathname);
    return names;
}

// A folder holding one of each kind of entry that the listing must pass over, plus two files.
struct MixedFolder {
    ScratchDir dir;
    std::string text_file = dir.write("notes.txt", "plain text, no metadata");
    // Only the start- and end-of-image markers: a JPEG with nothing inside.
    std::string jpeg_file = dir.write("b.JPG", std::string("\xFF\xD8\xFF\xD9", 4));
    // Each entry made here is one a folder listing must skip: a hidden name, a subfolder and a
    // file inside it, links to a file, to a folder and to nothing, a named pipe, and a name that
    // is not UTF-8. Only notes.txt and b.JPG should come back.
    MixedFolder()
    {
        dir.write(".hidden.jpg", "x");
        std::filesystem::create_directory(dir / "sub");
        dir.write("sub/inner.jpg", "x");
        std::filesystem::create_symlink(text_file, dir / "link-to-file.txt");
        std::filesystem::create_symlink(dir / "sub", dir / "link-to-folder");
        std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
        mkfifo((dir / "pipe").c_str(), 0600);
        dir.write("\xFF\xFE.jpg", "not a UTF-8 name");
    }
};

TEST(GetFilesFromDir, ListsRegularVisibleFilesInEnumerationOrder)
{
    MixedFolder folder;
    auto files = get_files_from_dir(folder.dir.path());
    ASSERT_TRUE(files) << files.error();
    // The system's own order, not sorted.
    std::vector<std::string> expected;
    // The expected order comes from iterating the same folder again, so it relies on the file
    // system giving the same order both times.
    for (const auto& entry : std::filesystem::directory_iterator(folder.dir.path())) {
        auto name = entry.path().filename().string();
        if (name == "notes.txt" || name == "b.JPG")
            expected.push_back(folder.dir / name);
    }
    ASSERT_EQ(pathnames(*files), expected);
    for (const auto& file : *files)
        expect_record(file, file.pathname, file.pathname.substr(folder.dir.path().size() + 1), file.pathname);
    auto text = std::ranges::find(*files, folder.text_file, &FileData::pathname);
    ASSERT_NE(text, files->end());
    // Plain text carries no metadata, so it is reported with an error rather than dropped.
    EXPECT_TRUE(text->exif_error.has_value());
}

TEST(GetFilesFromDir, JoinsWithOneSeparator)
{
    ScratchDir dir;
    dir.write("a.jpg", "x");
    // Trailing separators in the given path are kept as they are and no further one is added; with
    // none, exactly one is inserted.
    for (const std::string& dir_path : {dir.path(), dir.path() + "/", dir.path() + "//"}) {
        auto files = get_files_from_dir(dir_path);
        ASSERT_TRUE(files) << files.error();
        ASSERT_EQ(files->size(), 1u);
        auto expected = dir_path.ends_with('/') ? dir_path + "a.jpg" : dir_path + "/a.jpg";
        EXPECT_EQ((*files)[0].pathname, expected);
        EXPECT_EQ((*files)[0].filename, "a.jpg");
    }
}

TEST(GetFilesFromDir, EmptyResults)
{
    ScratchDir empty;
    auto files = get_files_from_dir(empty.path());
    ASSERT_TRUE(files) << files.error();
    EXPECT_TRUE(files->empty());

    // Subfolders are not descended into, so a file one level down does not count.
    ScratchDir only_folders;
    std::filesystem::create_directory(only_folders / "one");
    std::filesystem::create_directory(only_folders / "two");
    only_folders.write("one/deep.jpg", "x");
    files = get_files_from_dir(only_folders.path());
    ASSERT_TRUE(files) << files.error();
    EXPECT_TRUE(files->empty());
}

TEST(GetFilesFromDir, Failures)
{
    ScratchDir dir;
    auto file = dir.write("a.jpg", "x");
    // An empty path is reported as missing. A path with an embedded NUL is refused with nul_text.
    // A regular file gives errno 20, ENOTDIR.
    const std::pair<std::string, std::string> cases[] = {
        {"", missing_text},
        {dir / "missing", missing_text},
        {file, "Not a directory (os error 20)"},
        {dir.path() + std::string("\0x", 2), nul_text},
    };
    for (const auto& [dir_path, text] : cases) {
        auto files = get_files_from_dir(dir_path);
        ASSERT_FALSE(files) << dir_path;
        EXPECT_EQ(files.error(), text) << dir_path;
    }
}

// The enumeration hands over names it read in one batch; the listing's own query of each entry is
// what finds one that has vanished since, and that ends the listing with the system's text.
TEST(GetFilesFromDir, AFileThatVanishesAfterTheEnumerationEndsTheListing)
{
    // Takes the first record, then removes every other file of the folder.
    struct RemovingSink final : velmora::files_api::FileSink {
        std::string dir_path;
        std::vector<std::string> seen;
        void expect(std::size_t, std::size_t) override { }
        // Called for each record. After the first, it removes every other entry, so entries the
        // enumeration already handed over no longer exist when the listing queries them.
        void take(FileData& record) override
        {
            seen.push_back(record.pathname);
            for (const auto& entry : std::filesystem::directory_iterator(dir_path)) {
                if (entry.path() != record.pathname)
                    std::filesystem::remove(entry.path());
            }
        }
    };
    ScratchDir dir;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        dir.write(name, "x");
    RemovingSink sink;
    sink.dir_path = dir.path();
    auto listed = velmora::files_api::visit_files_from_dir(dir.path(), sink);
    // The listing fails on the vanished entry instead of skipping it, and the sink saw one record
    // before that.
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error(), missing_text);
    EXPECT_EQ(sink.seen.size(), 1u);
}

TEST(GetFilesFromPaths, KeepsRegularVisibleFilesInGivenOrder)
{
    MixedFolder folder;
    const std::string link = folder.dir / "link-to-file.txt";
    const std::string doubled = folder.dir.path() + "//b.JPG";
    // The order here is the order expected back, minus the entries that are passed over.
    const std::vector<std::string> owned {
        folder.jpeg_file,
        folder.dir / "sub", // a folder among several paths is passed over
        link, // a link given by path is followed
        folder.dir / ".hidden.jpg",
        folder.dir / "pipe",
        doubled, // kept exactly as passed
        folder.text_file,
        folder.text_file, // twice gives two records
    };
    // These views point into owned, which must outlive the call.
    const std::vector<std::string_view> paths(owned.begin(), owned.end());
    auto files = get_files_from_paths(paths);
    ASSERT_TRUE(files) << files.error();
    ASSERT_EQ(pathnames(*files),
        (std::vector<std::string> {folder.jpeg_file, link, doubled, folder.text_file, folder.text_file}));
    expect_record((*files)[0], folder.jpeg_file, "b.JPG", folder.jpeg_file);
    // The link's record keeps the link's path and name but measures the file the link leads to.
    expect_record((*files)[1], link, "link-to-file.txt", folder.text_file);
    expect_record((*files)[2], doubled, "b.JPG", folder.jpeg_file);
    expect_record((*files)[3], folder.text_file, "notes.txt", folder.text_file);
    expect_record((*files)[4], folder.text_file, "notes.txt", folder.text_file);
}

TEST(GetFilesFromPaths, OneFolderIsListedLikeAnOpenedOne)
{
    MixedFolder folder;
    auto opened = get_files_from_dir(folder.dir.path());
    ASSERT_TRUE(opened) << opened.error();
    std::vector<std::string_view> one {folder.dir.path()};
    // A single folder path is listed exactly as the folder opened directly, in the same order.
    auto dropped = get_files_from_paths(one);
    ASSERT_TRUE(dropped) << dropped.error();
    EXPECT_EQ(pathnames(*dropped), pathnames(*opened));

    // A link to a folder, given alone, is listed under the link's path.
    const std::string link = folder.dir / "link-to-folder";
    std::vector<std::string_view> via_link {link};
    auto linked = get_files_from_paths(via_link);
    ASSERT_TRUE(linked) << linked.error();
    // Files of a folder reached through a link take the link's path as their prefix.
    EXPECT_EQ(pathnames(*linked), (std::vector<std::string> {link + "/inner.jpg"}));
}

TEST(GetFilesFromPaths, FoldersAndNothing)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir / "one");
    std::filesystem::create_directory(dir / "two");
    dir.write("one/a.jpg", "x");
    auto file = dir.write("b.jpg", "x");
    const std::string one = dir / "one";
    const std::string two = dir / "two";

    // No paths is success with no records, not an error.
    auto files = get_files_from_paths({});
    ASSERT_TRUE(files) << files.error();
    EXPECT_TRUE(files->empty());

    std::vector<std::string_view> two_folders {one, two};
    // Folders among several paths are passed over, unlike a single folder, so two folders list
    // nothing.
    files = get_files_from_paths(two_folders);
    ASSERT_TRUE(files) << files.error();
    EXPECT_TRUE(files->empty());

    std::vector<std::string_view> folder_and_file {one, file};
    files = get_files_from_paths(folder_and_file);
    ASSERT_TRUE(files) << files.error();
    EXPECT_EQ(pathnames(*files), std::vector<std::string> {file});
}

TEST(GetFilesFromPaths, OneBadPathFailsTheWhole)
{
    ScratchDir dir;
    auto file = dir.write("a.jpg", "x");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    const std::string missing = dir / "missing.jpg";
    const std::string dangling = dir / "dangling";
    const std::string with_nul = file + std::string("\0", 1);
    const std::string under_file = file + "/x.jpg";
    // Position does not matter: a bad path first or last fails the whole call with its error text.
    // A dangling link counts as missing, and a path under a regular file gives ENOTDIR.
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{missing}, missing_text},
        {{file, missing}, missing_text},
        {{missing, file}, missing_text},
        {{file, dangling}, missing_text},
        {{file, with_nul}, nul_text},
        {{file, under_file}, "Not a directory (os error 20)"},
    };
    for (const auto& [paths, text] : cases) {
        auto files = get_files_from_paths(paths);
        // paths.back() labels each case even where the failing path is the first.
        ASSERT_FALSE(files) << paths.back();
        EXPECT_EQ(files.error(), text) << paths.back();
    }
}

} // namespace
