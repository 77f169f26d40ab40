#include "folder_state.hpp"
#include "platform/fs.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <unistd.h>

using velmora::platform::move_by_link;
using velmora::platform::move_no_replace;
using State = std::map<std::string, std::string>;

namespace {

const std::string exists_text = "File exists (os error 17)";
const std::string missing_text = "No such file or directory (os error 2)";
const std::string nul_text = "paths passed to the system cannot contain NUL characters";

using Move = velmora::Result<void> (*)(std::string_view, std::string_view);

// Both ways of moving share one contract: move a file, never replace anything.
TEST(MoveWithoutReplacing, MovesFilesAndRefusesTakenTargets)
{
    for (auto [what, move] : {std::pair<const char*, Move> {"rename", move_no_replace}, {"link", move_by_link}}) {
        SCOPED_TRACE(what);
        ScratchDir dir;
        dir.write("a", "A");
        dir.write("b", "B");
        ASSERT_TRUE(move(dir / "a", dir / "c"));
        EXPECT_EQ(folder_state(dir.path()), (State {{"b", "B"}, {"c", "A"}}));

        auto taken = move(dir / "c", dir / "b");
        ASSERT_FALSE(taken);
        EXPECT_EQ(taken.error(), exists_text);
        EXPECT_EQ(folder_state(dir.path()), (State {{"b", "B"}, {"c", "A"}}));

        EXPECT_EQ(move(dir / "missing", dir / "d").error(), missing_text);
        EXPECT_EQ(move(dir / "c", dir / "no/d").error(), missing_text);
        EXPECT_EQ(move(dir / std::string("c\0", 2), dir / "d").error(), nul_text);
        EXPECT_EQ(move(dir / "c", dir / std::string("d\0", 2)).error(), nul_text);
        EXPECT_EQ(folder_state(dir.path()), (State {{"b", "B"}, {"c", "A"}}));
    }
}

TEST(MoveWithoutReplacing, FoldersAndLinks)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir / "folder");
    dir.write("folder/inner", "I");
    dir.write("a", "A");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");

    // A dangling link still holds its name.
    EXPECT_EQ(move_no_replace(dir / "a", dir / "dangling").error(), exists_text);
    EXPECT_EQ(move_no_replace(dir / "a", dir / "folder").error(), exists_text);
    ASSERT_TRUE(move_no_replace(dir / "folder", dir / "moved"));
    // A folder cannot be hard-linked, so the fallback refuses it.
    EXPECT_EQ(move_by_link(dir / "moved", dir / "again").error(), "Operation not permitted (os error 1)");
    EXPECT_EQ(folder_state(dir.path()),
        (State {{"a", "A"}, {"dangling", "<link>"}, {"moved", "<dir>"}, {"moved/inner", "I"}}));
}

// Names that the fake removal refuses, as a read-only or append-only folder would.
std::set<std::string> unremovable;

int remove_unless_refused(const char* path)
{
    if (unremovable.contains(path)) {
        errno = EPERM;
        return -1;
    }
    return unlink(path);
}

// When the old name cannot be removed, the link is taken back; if that fails too, the file keeps
// two names and the error says where the second one is.
TEST(MoveByLink, NamesASecondNameLeftBehind)
{
    const std::string refused = "Operation not permitted (os error 1)";
    struct Case {
        const char* what;
        bool new_name_removable;
        std::string error; // with {new} for the new path
        State after;
    };
    const std::vector<Case> cases {
        {"the link taken back", true, refused, {{"a", "A"}}},
        {"the link left", false, refused + "; a second name of the file was left at \"{new}\" (" + refused + ")",
         {{"a", "A"}, {"b", "A"}}},
    };
    for (const auto& [what, new_name_removable, error, after] : cases) {
        SCOPED_TRACE(what);
        ScratchDir dir;
        dir.write("a", "A");
        unremovable = {dir / "a"};
        if (!new_name_removable)
            unremovable.insert(dir / "b");
        auto moved = move_by_link(dir / "a", dir / "b", remove_unless_refused);
        unremovable.clear();
        ASSERT_FALSE(moved);
        auto expected = error;
        if (auto at = expected.find("{new}"); at != std::string::npos)
            expected.replace(at, 5, dir / "b");
        EXPECT_EQ(moved.error(), expected);
        EXPECT_EQ(folder_state(dir.path()), after);
    }
}

} // namespace
