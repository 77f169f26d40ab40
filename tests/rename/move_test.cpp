#include "folder_state.hpp"
#include "platform/fs.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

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

} // namespace
