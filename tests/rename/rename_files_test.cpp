/*
 * Tests of rename_files, the batch rename command, run against real files in a scratch folder.
 * Each case turns short names into a Batch of full old, new and temporary paths and runs the
 * command. It then compares folder_state with the expected map, or with the state taken before the
 * run when the batch must fail. The cases cover batches that succeed, taken targets refused before
 * anything moves, faults that only appear once files are moving, and error texts. RenameHooks lets
 * two tests act between the command's steps: after its check, and before it moves files back.
 */
#include "files_api/rename_files.hpp"
#include "folder_state.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <vector>

using velmora::files_api::collect_new_paths;
using velmora::files_api::PathData;
using velmora::files_api::rename_files;
using velmora::files_api::RenameHooks;
using velmora::files_api::taken_target_text;
using State = std::map<std::string, std::string>;

namespace {

// Error texts the command passes on unchanged from the system; the failure tests compare them
// exactly.
const std::string exists_text = "File exists (os error 17)";
const std::string missing_text = "No such file or directory (os error 2)";

// One rename by names inside the scratch folder; the temporary name is made the way the page
// makes it, from a time stamp and the old name.
struct Step {
    std::string old_name;
    std::string new_name;
    // Left empty, the Batch constructor builds the temporary name itself. Set, it is used as is,
    // so a test can point the temporary path into a missing folder or onto a file that exists.
    std::string temp_name = {};
};

// Owns the full paths of a batch and hands out the views the command takes.
class Batch {
public:
    Batch(const ScratchDir& dir, const std::vector<Step>& steps)
    {
        for (const auto& step : steps) {
            // For example, Step {"a", "x1"} gets the temporary path dir / "1718000000000_a", while
            // {"b", "x2", "c"} uses dir / "c".
            auto temp = step.temp_name.empty() ? "1718000000000_" + step.old_name : step.temp_name;
            m_paths.push_back({dir / step.old_name, dir / step.new_name, dir / temp});
        }
        // The views are taken only once m_paths is complete, because a later push_back could
        // reallocate m_paths and move the strings they point into.
        for (const auto& paths : m_paths)
            m_batch.push_back({paths[0], paths[1], paths[2]});
    }
    const std::vector<PathData>& elements() const { return m_batch; }
    // The full new paths in batch order, which is what a successful rename_files must return.
    std::vector<std::string> new_paths() const
    {
        std::vector<std::string> paths;
        for (const auto& p : m_paths)
            paths.push_back(p[1]);
        return paths;
    }

private:
    // Each array holds the old, new and temporary path, in the order the PathData fields are built
    // from them.
    std::vector<std::array<std::string, 3>> m_paths;
    std::vector<PathData> m_batch;
};

// Writes each named file with its own name as content, so the state shows where each went.
void seed(const ScratchDir& dir, std::initializer_list<const char*> names)
{
    // Because each file holds its own old name, an entry such as {"2024 a", "a"} in a state means
    // the file that was "a" now sits at "2024 a".
    for (const char* name : names)
        dir.write(name, name);
}

struct SuccessCase {
    const char* what;
    std::vector<Step> steps;
    // Written after seed, so a key of "a" or "b" here would replace the seeded content.
    State before_extra; // files present besides the batch's own
    State after;
};

TEST(RenameFiles, CarriesOutBatches)
{
    // "exchange" swaps a and b, and "chain" moves a onto b while b moves on to c. Neither can be
    // done by moving files one at a time without replacing one, so both need the temporary names.
    // "letter case alone" expects "A" and "b" with no "a" left.
    const SuccessCase cases[] = {
        {"empty batch", {}, {{"x", "x"}}, {{"a", "a"}, {"b", "b"}, {"x", "x"}}},
        {"plain renames", {{"a", "2024 a"}, {"b", "2024 b"}}, {}, {{"2024 a", "a"}, {"2024 b", "b"}}},
        {"exchange", {{"a", "b"}, {"b", "a"}}, {}, {{"a", "b"}, {"b", "a"}}},
        {"chain", {{"a", "b"}, {"b", "c"}}, {}, {{"b", "a"}, {"c", "b"}}},
        {"new path equal to old path", {{"a", "a"}, {"b", "c"}}, {}, {{"a", "a"}, {"c", "b"}}},
        {"letter case alone", {{"a", "A"}}, {}, {{"A", "a"}, {"b", "b"}}},
        {"back slash in a name", {{"a", "x\\y"}}, {}, {{"b", "b"}, {"x\\y", "a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        seed(dir, {"a", "b"});
        for (const auto& [name, content] : c.before_extra)
            dir.write(name, content);
        Batch batch(dir, c.steps);
        auto result = rename_files(batch.elements());
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, batch.new_paths());
        EXPECT_EQ(folder_state(dir.path()), c.after);
    }
}

// Each case expects the message for the first taken path in batch order, with the folder
// untouched. A path that is another element's old path, like b in the chain case, does not count
// as taken.
TEST(RenameFiles, RefusesTakenTargetsBeforeMovingAnything)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* reported;
    };
    const Case cases[] = {
        {"taken by an outside file, last element", {{"a", "c"}, {"b", "x"}}, "x"},
        {"first taken path in batch order", {{"a", "x"}, {"b", "y"}}, "x"},
        {"chain ending on an outside file", {{"a", "b"}, {"b", "x"}}, "x"},
        {"a folder", {{"a", "folder"}}, "folder"},
        {"a link to a file", {{"a", "link"}}, "link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        seed(dir, {"a", "b", "x", "y"});
        std::filesystem::create_directory(dir / "folder");
        // The link points at y, which exists. A dangling link is not among these cases:
        // FailedBatchIsMovedBack expects one to get past this check and be refused only by the
        // move itself.
        std::filesystem::create_symlink(dir / "y", dir / "link");
        auto before = folder_state(dir.path());
        Batch batch(dir, c.steps);
        auto result = rename_files(batch.elements());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "The file \"" + (dir / c.reported) + "\" already exist");
        EXPECT_EQ(folder_state(dir.path()), before);
    }
}

// Faults that only show once files are moving. Each must leave the folder exactly as it was:
// no file lost, none left under a temporary name, nothing replaced.
TEST(RenameFiles, FailedBatchIsMovedBack)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string error;
    };
    // Taken in order, the cases expect these failures: the temporary path of b lies in a missing
    // folder; b's temporary path is c, which still exists; b's new path lies in a missing folder;
    // the exchange succeeds but c's new path fails; b's new path x1 was already taken by a; the
    // target is a dangling link; the old path "gone" does not exist; a new path holds NUL. Every
    // case expects the state from before the run.
    const Case cases[] = {
        {"first pass fails in the middle", {{"a", "x1"}, {"b", "x2", "no/such/temp"}, {"c", "x3"}}, missing_text},
        {"first pass: temporary path taken", {{"a", "x1"}, {"b", "x2", "c"}, {"c", "x3"}}, exists_text},
        {"second pass fails in the middle", {{"a", "x1"}, {"b", "missing/x2"}, {"c", "x3"}}, missing_text},
        {"second pass fails in an exchange", {{"a", "b"}, {"b", "a"}, {"c", "missing/x3"}}, missing_text},
        {"two elements with one new path", {{"a", "x1"}, {"b", "x1"}, {"c", "x3"}}, exists_text},
        {"target is a dangling link", {{"a", "x1"}, {"b", "dangling"}}, exists_text},
        {"old path missing", {{"a", "x1"}, {"gone", "x2"}}, missing_text},
        {"new path holds a zero", {{"a", "x1"}, {"b", std::string("x\0", 2)}},
            "paths passed to the system cannot contain NUL characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        seed(dir, {"a", "b", "c"});
        // Made in every case, so it is part of the state taken before the run and must still be
        // there after it.
        std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
        auto before = folder_state(dir.path());
        Batch batch(dir, c.steps);
        auto result = rename_files(batch.elements());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(folder_state(dir.path()), before);
    }
}

TEST(RenameFiles, TargetCreatedAfterTheCheckIsNeverReplaced)
{
    ScratchDir dir;
    seed(dir, {"a", "b"});
    Batch batch(dir, {{"a", "x1"}, {"b", "x2"}});
    RenameHooks hooks;
    // Runs after the check has passed, so only the move itself can notice x2. The expected state
    // has no x1 and no temporary names, so a's move is undone as well.
    hooks.after_check = [&] { dir.write("x2", "intruder"); };
    auto result = rename_files(batch.elements(), hooks);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), exists_text);
    EXPECT_EQ(folder_state(dir.path()), (State {{"a", "a"}, {"b", "b"}, {"x2", "intruder"}}));
}

TEST(RenameFiles, SaysWhichFilesCouldNotBeMovedBack)
{
    ScratchDir dir;
    seed(dir, {"a", "b"});
    // Explicit temporary names keep the expected error text predictable. b's new path lies in a
    // missing folder, so the batch fails and the command must move files back.
    Batch batch(dir, {{"a", "x1", "t_a"}, {"b", "missing/x2", "t_b"}});
    RenameHooks hooks;
    // Something takes a's old name while the batch is under way.
    hooks.before_move_back = [&] { dir.write("a", "intruder"); };
    auto result = rename_files(batch.elements(), hooks);
    ASSERT_FALSE(result);
    // The text is the first error, then each file that stayed away with its old path, where it is
    // now, and why the move back failed.
    EXPECT_EQ(result.error(),
        missing_text + "; these files could not be moved back: \"" + (dir / "a") + "\" is at \"" + (dir / "t_a")
            + "\" (" + exists_text + ")");
    // a's content stays at its temporary name, because the intruder now holds "a", while b is back
    // in place.
    EXPECT_EQ(folder_state(dir.path()), (State {{"a", "intruder"}, {"b", "b"}, {"t_a", "a"}}));
}

TEST(RenameFiles, TextsAndNewPaths)
{
    EXPECT_EQ(taken_target_text("C:\\Pictures\\x.jpg"), "The file \"C:\\Pictures\\x.jpg\" already exist");
    EXPECT_EQ(taken_target_text(""), "The file \"\" already exist");
    // collect_new_paths keeps duplicates and batch order, and copies a new path equal to its old
    // path as is.
    const std::vector<PathData> batch {{"a", "/p/B.jpg", "t1"}, {"b", "/p/B.jpg", "t2"}, {"c", "c", "t3"}};
    EXPECT_EQ(collect_new_paths(batch), (std::vector<std::string> {"/p/B.jpg", "/p/B.jpg", "c"}));
    EXPECT_TRUE(collect_new_paths({}).empty());
}

} // namespace
