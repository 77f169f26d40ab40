/*
 * Table-driven tests pin down three helpers. Creation time becomes whole milliseconds since 1970,
 * with an absent or pre-1970 time giving 0. The file name is the last path component that is
 * neither empty nor a dot. A path counts as hidden when that component starts with a dot, and no
 * path counts as system. Each row carries its own text, so a failing row names itself.
 */
#include "files_api/file_examine.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <optional>

using velmora::files_api::get_created_time;
using velmora::files_api::get_file_name;
using velmora::files_api::is_hidden;
using velmora::files_api::is_system;
using velmora::files_api::unsigned_128;
using velmora::platform::BirthTime;
using velmora::platform::FileAttributes;

namespace {

// One row: a label printed on failure, the birth time put into the attributes (nullopt when none
// is kept), and the milliseconds expected back.
struct CreatedCase {
    const char* what;
    std::optional<BirthTime> birth;
    unsigned_128 expected;
};

TEST(GetCreatedTime, WholeMillisecondsSince1970)
{
    // Nanoseconds are cut, not rounded: {1, 999'999'999} gives 1000 + 999 = 1999. The INT64_MAX
    // row expects more than a 64-bit integer can hold, so the result type must be wider.
    const CreatedCase cases[] = {
        {"no creation time kept", std::nullopt, 0},
        {"the epoch itself", BirthTime {0, 0}, 0},
        {"under one millisecond after the epoch", BirthTime {0, 900'000}, 0},
        {"one and a half seconds", BirthTime {1, 500'000'000}, 1500},
        {"remainder dropped", BirthTime {1, 999'999'999}, 1999},
        {"before 1970", BirthTime {-1, 500'000'000}, 0},
        {"long before 1970", BirthTime {-11'644'473'600, 0}, 0},
        {"a 2024 date", BirthTime {1'718'000'000, 123'000'000}, 1'718'000'000'123},
        {"beyond 64-bit milliseconds", BirthTime {INT64_MAX, 0},
            static_cast<unsigned_128>(INT64_MAX) * 1000},
    };
    for (const auto& c : cases) {
        // A default FileAttributes with only birth set, so the result depends on birth alone.
        FileAttributes attributes;
        attributes.birth = c.birth;
        EXPECT_TRUE(get_created_time(attributes) == c.expected) << c.what;
    }
}

TEST(GetFileName, LastComponentWithoutEmptyOrDotParts)
{
    // Trailing separators and a trailing "." are passed over, but ".." and the root give an empty
    // name rather than a parent's. A backslash is an ordinary character, not a separator.
    const std::pair<const char*, const char*> cases[] = {
        {"/photos/a.jpg", "a.jpg"},
        {"a.jpg", "a.jpg"},
        {"/photos/a.jpg/", "a.jpg"},
        {"/photos/a.jpg//", "a.jpg"},
        {"/photos/a.jpg/.", "a.jpg"},
        {"/photos//a.jpg", "a.jpg"},
        {"/photos/./a.jpg", "a.jpg"},
        {"/photos/.hidden", ".hidden"},
        {"/photos/back\\slash.jpg", "back\\slash.jpg"},
        {"/photos/..", ""},
        {"/photos/../", ""},
        {"/", ""},
        {"", ""},
        {".", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(get_file_name(path), expected) << path;
}

// Both are told from the name alone: a path that does not exist is answered like one that does.
TEST(HiddenAndSystem, HiddenIsALeadingDotOfTheLastComponentAndNothingIsSystem)
{
    // Only the last component's leading dot counts: a dotted folder higher up does not hide b.jpg.
    // A trailing slash is passed over as in get_file_name.
    const std::pair<std::string_view, bool> cases[] = {
        {"/photos/a.jpg", false},
        {"/photos/.a.jpg", true},
        {"/photos/.folder/b.jpg", false},
        {"/photos/.a.jpg/", true},
        {"/nowhere/.gone", true},
        {"a.jpg", false},
    };
    for (const auto& [path, hidden] : cases) {
        EXPECT_EQ(is_hidden(path), hidden) << path;
        EXPECT_FALSE(is_system(path)) << path;
    }
}

} // namespace
