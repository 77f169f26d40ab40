#include "config/asset_scope.hpp"
#include "config/path_set.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace velmora::config {
namespace {

namespace fs = std::filesystem;

class AssetScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("velmora-scope-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "sub");
        for (const char* name : {"listed.jpg", "Listed.JPG", "other.jpg", "sub/deep.jpg"})
            std::ofstream(m_root / name) << name;
    }
    void TearDown() override { fs::remove_all(m_root); }
    std::string at(const std::string& relative) const { return (m_root / relative).string(); }

    fs::path m_root;
};

TEST_F(AssetScopeTest, AdmitsOnlyTheListedFiles)
{
    AssetScope scope;
    EXPECT_FALSE(scope.allows(at("listed.jpg")));
    scope.admit(at("listed.jpg"));
    scope.admit(at("sub/deep.jpg"));

    const std::pair<std::string, bool> cases[] = {
        {at("listed.jpg"), true},
        {at("sub/deep.jpg"), true},
        {at("sub/../listed.jpg"), true},  // the same file
        {at("./listed.jpg"), true},
        {at("other.jpg"), false},
        {at("Listed.JPG"), false},        // another file that differs in case
        {at("LISTED.jpg"), false},        // no such file
        {at("sub/../other.jpg"), false},
        {at("listed.jpg/../other.jpg"), false},
        {at("sub"), false},
        {m_root.string(), false},
        {at("missing.jpg"), false},
        {"", false},
        {std::string("/etc/hostname"), false},
        {at("listed.jpg") + std::string(1, '\0') + "x", false},
    };
    for (const auto& [path, allowed] : cases)
        EXPECT_EQ(scope.allows(path), allowed) << path;
}

TEST_F(AssetScopeTest, FollowsLinksToWhereTheyLead)
{
    fs::create_symlink(m_root / "other.jpg", m_root / "to-other.jpg");
    fs::create_symlink(m_root / "listed.jpg", m_root / "to-listed.jpg");
    AssetScope scope;
    scope.admit(at("listed.jpg"));
    EXPECT_FALSE(scope.allows(at("to-other.jpg")));
    EXPECT_TRUE(scope.allows(at("to-listed.jpg")));

    // A listed file swapped for a link to an unlisted one is refused.
    fs::remove(m_root / "listed.jpg");
    fs::create_symlink(m_root / "other.jpg", m_root / "listed.jpg");
    EXPECT_FALSE(scope.allows(at("listed.jpg")));
}

TEST_F(AssetScopeTest, AdmitsALinkGivenByPathAsItsTarget)
{
    fs::create_symlink(m_root / "other.jpg", m_root / "to-other.jpg");
    fs::create_directory_symlink(m_root / "sub", m_root / "alias");
    AssetScope scope;
    scope.admit(at("to-other.jpg"));
    scope.admit(at("alias/deep.jpg"));
    EXPECT_TRUE(scope.allows(at("other.jpg")));
    EXPECT_TRUE(scope.allows(at("sub/deep.jpg")));
    EXPECT_FALSE(scope.allows(at("alias")));
    EXPECT_FALSE(scope.allows(at("listed.jpg")));
}

TEST_F(AssetScopeTest, AdmitsAFolderEntryByItsOwnNameOnly)
{
    fs::create_directory_symlink(m_root, m_root / "alias");
    fs::create_symlink(m_root / "other.jpg", m_root / "to-other.jpg");
    AssetScope scope;
    scope.admit(at("alias/listed.jpg"), AssetScope::Origin::folder_entry);
    // Had a link slipped into the listing, its target would still stay out.
    scope.admit(at("to-other.jpg"), AssetScope::Origin::folder_entry);
    EXPECT_TRUE(scope.allows(at("listed.jpg")));
    EXPECT_TRUE(scope.allows(at("alias/listed.jpg")));
    EXPECT_FALSE(scope.allows(at("other.jpg")));
    EXPECT_FALSE(scope.allows(at("to-other.jpg")));
}

TEST_F(AssetScopeTest, AdmitsARenamedFileUnderItsNewPathOnceListed)
{
    AssetScope scope;
    scope.admit(at("listed.jpg"));
    fs::rename(m_root / "listed.jpg", m_root / "renamed.jpg");
    EXPECT_FALSE(scope.allows(at("renamed.jpg")));
    EXPECT_FALSE(scope.allows(at("listed.jpg")));
    scope.admit(at("renamed.jpg"));
    EXPECT_TRUE(scope.allows(at("renamed.jpg")));

    scope.admit(at("missing.jpg")); // nothing there: nothing admitted
    std::ofstream(m_root / "missing.jpg") << "appears later";
    EXPECT_FALSE(scope.allows(at("missing.jpg")));
}

TEST_F(AssetScopeTest, AdmitsAListingWholeAndAgain)
{
    // Enough files to grow the scope's table several times, listed in two runs that overlap.
    constexpr int files = 300;
    for (int i = 0; i < files; ++i)
        std::ofstream(m_root / ("f" + std::to_string(i) + ".jpg")) << i;
    auto listing = [&](int first, int last) {
        AssetScope::Admission admission(AssetScope::Origin::folder_entry);
        admission.reserve(1, 1); // a hint too small must still hold every path
        for (int i = first; i < last; ++i)
            admission.add(at("f" + std::to_string(i) + ".jpg"));
        admission.add(at("f0.jpg")); // the same path twice in one listing
        return admission;
    };
    AssetScope scope;
    scope.admit(listing(0, 100));
    scope.admit(listing(0, 100)); // nothing new: the held paths still answer
    scope.admit(listing(90, 200)); // a few new among the held
    auto last = listing(200, files);
    scope.admit(std::move(last));
    scope.admit(std::move(last)); // an admission moved from admits nothing more
    for (int i = 0; i < files; ++i)
        EXPECT_TRUE(scope.allows(at("f" + std::to_string(i) + ".jpg"))) << i;
    EXPECT_FALSE(scope.allows(at("other.jpg")));
    EXPECT_FALSE(scope.allows(at("f.jpg")));

    // A name that holds a NUL is never a file and admits nothing.
    AssetScope::Admission odd(AssetScope::Origin::folder_entry);
    odd.add(at("listed.jpg") + std::string(1, '\0') + "x");
    scope.admit(std::move(odd));
    EXPECT_FALSE(scope.allows(at("listed.jpg")));
}

} // namespace
// The set holds exactly what was added: paths that are prefixes of each other, of every length
// around a word of eight bytes, and a folder's thousands of names that differ in their last bytes.
TEST(PathSet, HoldsExactlyTheAddedPaths)
{
    std::vector<std::string> paths;
    std::string growing;
    for (char c : std::string("/photos/2024/IMG_0001.JPG"))
        paths.push_back(growing += c);
    for (int i = 0; i < 5000; ++i)
        paths.push_back("/media/card/DCIM/IMG_" + std::to_string(i) + ".JPG");
    // A string's bytes are followed by a NUL, as the set requires; half the room is made ahead,
    // so the table grows on the way as well.
    PathSet set;
    set.reserve(paths.size() / 2);
    for (const auto& path : paths)
        EXPECT_TRUE(set.insert(path)) << path;
    EXPECT_EQ(set.size(), paths.size());
    for (const auto& path : paths) {
        EXPECT_TRUE(set.contains(path)) << path;
        EXPECT_FALSE(set.insert(std::string(path))) << path;
        EXPECT_FALSE(set.contains(path + "x")) << path;
        EXPECT_FALSE(set.contains(path.substr(0, path.size() - 1) + "#")) << path;
    }
    EXPECT_FALSE(set.contains(""));
    EXPECT_FALSE(set.insert(""));
    EXPECT_EQ(set.size(), paths.size());
}

} // namespace velmora::config
