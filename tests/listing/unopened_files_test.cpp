#include "files_api/list_files.hpp"
#include "platform/open_watch.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using velmora::files_api::get_files_from_dir;
using velmora::files_api::get_files_from_paths;

namespace {

std::vector<std::string> opened;

// Records the last component of every name that the file system layer opens for reading, for
// as long as it lives.
class OpenLog {
public:
    OpenLog()
    {
        opened.clear();
        velmora::platform::set_open_watch([](const char* name) {
            std::string_view text(name);
            opened.emplace_back(text.substr(text.rfind('/') + 1));
        });
    }
    ~OpenLog() { velmora::platform::set_open_watch(nullptr); }
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;
};

// A card copied from a Mac: an AppleDouble companion "._" beside every photo, some other hidden
// files, and a name that is not UTF-8. Only the photos are listed, so only they may be opened.
struct CopiedCard {
    ScratchDir dir;
    std::vector<std::string> photos {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.MOV"};
    std::vector<std::string> unlisted {"._IMG_0001.JPG", "._IMG_0002.JPG", "._IMG_0003.MOV", ".DS_Store", "._.DS_Store",
        "\xFF\xFE.jpg"};
    CopiedCard()
    {
        for (const auto& name : photos)
            dir.write(name, std::string("\xFF\xD8\xFF\xD9", 4));
        // A companion holds the photo's Finder data; its first bytes would pass for nothing we read,
        // but it must not even be opened.
        for (const auto& name : unlisted)
            dir.write(name, std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8));
    }
};

TEST(UnlistedFiles, AreNeverOpened)
{
    CopiedCard card;
    // Paths given by the page are JSON texts, so always UTF-8: the hidden names alone.
    std::vector<std::string> given;
    for (const auto& name : card.unlisted)
        if (name.starts_with('.'))
            given.push_back(card.dir / name);
    given.push_back(card.dir / card.photos[0]);
    const std::vector<std::string_view> paths(given.begin(), given.end());

    struct Case {
        const char* how;
        std::function<std::size_t()> list;
        std::size_t listed;
    };
    const Case cases[] = {
        {"opened folder", [&] { return get_files_from_dir(card.dir.path()).value().size(); }, card.photos.size()},
        {"given paths", [&] { return get_files_from_paths(paths).value().size(); }, 1},
        {"dropped folder",
            [&] {
                const std::vector<std::string_view> one {card.dir.path()};
                return get_files_from_paths(one).value().size();
            },
            card.photos.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        OpenLog log;
        EXPECT_EQ(c.list(), c.listed);
        for (const auto& name : card.unlisted)
            EXPECT_EQ(std::ranges::count(opened, name), 0) << name;
        // Each listed file is opened once, by the examination whose descriptor the reader takes over.
        EXPECT_EQ(opened.size(), c.listed);
        for (const auto& name : opened)
            EXPECT_NE(std::ranges::find(card.photos, name), card.photos.end()) << name;
    }
}

} // namespace
