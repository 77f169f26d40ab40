/*
 * Checks the generated fixture AssetTable against the files on disk that it was built from, and
 * tests AssetTable's lookup and decoding rules with hand-built tables. fixture_files reads the
 * folder back in the same key form the table uses. window_bits reads the window size from a
 * stream's header, so the tests can confirm every stored stream declares a 22-bit window. The
 * AssetLookup tests show that a lookup compares keys in full and that a stream which fails to
 * decode reads as missing.
 */
#include "asset_gen.hpp"
#include "fixture_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace velmora::config {
namespace {

namespace fs = std::filesystem;
using test::bytes_of;
using test::HandTable;

// Keys are "/" plus the forward-slash relative path, matching the table's keys. The std::map keeps
// them sorted.
std::map<std::string, std::vector<std::uint8_t>> fixture_files()
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    fs::path dist = VELMORA_FIXTURE_DIST;
    for (const auto& item : fs::recursive_directory_iterator(dist)) {
        if (!item.is_regular_file())
            continue;
        std::ifstream in(item.path(), std::ios::binary);
        files["/" + fs::relative(item.path(), dist).generic_string()] =
            std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

// The window size a stream declares in its first bits (RFC 7932, section 9.1).
int window_bits(std::span<const std::uint8_t> stream)
{
    // An empty stream has no header, so -1 marks it as having no window.
    if (stream.empty())
        return -1;
    // Only the low seven bits are used; the second byte is read only when it exists, so a one-byte
    // stream is still handled. For example, a first byte of 0x0B has bit 0 set and bits 1 to 3
    // equal to 5, giving 17 + 5 = 22.
    std::uint32_t bits = stream[0] | (stream.size() > 1 ? std::uint32_t(stream[1]) << 8 : 0);
    // A clear first bit is the one-bit code for a 16-bit window.
    if ((bits & 1) == 0)
        return 16;
    std::uint32_t n = bits >> 1 & 7;
    if (n != 0)
        return 17 + static_cast<int>(n);
    // When bits 1 to 3 are zero, three more bits decide: 0 gives 17, any other m gives 8 + m.
    std::uint32_t m = bits >> 4 & 7;
    return m == 0 ? 17 : 8 + static_cast<int>(m);
}

std::vector<std::uint8_t> compressed(std::span<const std::uint8_t> plain)
{
    // A failed compression is recorded as a test failure, and an empty vector comes back so the
    // test can go on.
    auto stored = asset_gen::compress(plain);
    EXPECT_TRUE(stored.has_value());
    return stored.value_or(std::vector<std::uint8_t> {});
}

TEST(GeneratedTable, HoldsExactlyTheFilesOfTheFolderAndDecodesEach)
{
    const auto& table = fixture_asset_table();
    auto files = fixture_files();
    // Equal counts, together with each key found below, mean the table holds no entries beyond the
    // folder's files.
    ASSERT_EQ(table.entries().size(), files.size());
    for (const auto& [key, plain] : files) {
        SCOPED_TRACE(key);
        const AssetEntry* entry = table.find(key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->key, key);
        EXPECT_EQ(window_bits(entry->stored), 22);
        EXPECT_EQ(table.get(key), plain);
    }
}

TEST(GeneratedTable, RunsOverEveryEntryWithItsStoredBytes)
{
    const auto& table = fixture_asset_table();
    std::vector<std::string> keys;
    // for_each hands over the stored, compressed bytes, so they are decoded here before comparing.
    // The visiting order is not assumed; the keys are sorted before the comparison.
    table.for_each([&](std::string_view key, std::span<const std::uint8_t> stored) {
        keys.emplace_back(key);
        EXPECT_EQ(decompress_asset(stored), fixture_files().at(std::string(key)));
    });
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> expected;
    for (const auto& [key, plain] : fixture_files())
        expected.push_back(key);
    EXPECT_EQ(keys, expected);
}

TEST(GeneratedTable, FindsNothingForKeysOutsideIt)
{
    const auto& table = fixture_asset_table();
    // find and get do no normalising: case, a missing or doubled slash, percent escapes and
    // folder-to-index fallbacks all miss.
    for (std::string_view key : {"", "/", "index.html", "/index.htm", "/index.html2", "/Index.html", "/INDEX.HTML",
                                 "//index.html", "/assets/app-x1.JS", "/assets/a%20b.txt", "/docs", "/docs/"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(table.find(key), nullptr);
        EXPECT_EQ(table.get(key), std::nullopt);
    }
    // The key matches "/index.html" up to a trailing NUL, so the match must use the full length.
    EXPECT_EQ(table.get(std::string_view("/index.html\0", 12)), std::nullopt);
}

TEST(GeneratedTable, GivesTheScriptHashForEveryPage)
{
    // SHA-256 of assets/app-x1.js, as `openssl dgst -sha256 -binary | base64` gives it.
    std::vector<std::string> expected {"'sha256-MwlQ4FlHmM+oGuJU/MPTirgiIim5w78JMwg2Aw46TeM='"};
    // Both pages report the hash of the one script in the fixture.
    EXPECT_EQ(fixture_asset_table().csp_hashes("/index.html"), expected);
    EXPECT_EQ(fixture_asset_table().csp_hashes("/about.html"), expected);
    // One quote, "sha256-", the 44 base64 characters of a 32-byte digest and a closing quote make
    // 53 characters.
    EXPECT_EQ(expected[0].size(), 53u);
}

TEST(AssetLookup, ComparesTheCandidateKeyInFull)
{
    // A finder that always names the first entry: the table must still refuse other keys.
    static const std::vector<std::uint8_t> stored = compressed(bytes_of("one"));
    static const AssetEntry entries[] = {{"/one.txt", stored}};
    AssetTable table(entries, [](std::string_view) { return &entries[0]; }, {});
    // Only the exact key is served, even though the finder returns this entry for every key.
    EXPECT_EQ(table.get("/one.txt"), bytes_of("one"));
    for (std::string_view key : {"/one.tx", "/one.txt ", "/ONE.txt", "/two.txt", ""})
        EXPECT_EQ(table.get(key), std::nullopt) << key;
}

TEST(AssetLookup, TreatsAStreamThatDoesNotDecodeAsMissing)
{
    auto good = compressed(bytes_of("a stored page that decodes well enough"));
    // Dropping the last three bytes and appending one zero byte both break the stream. Decoding
    // must reach the stream's end with no bytes left over, or the entry reads as missing.
    auto truncated = std::vector<std::uint8_t>(good.begin(), good.end() - 3);
    auto trailing = good;
    trailing.push_back(0x00);
    HandTable hand({{"/good", good},
                    {"/truncated", truncated},
                    {"/trailing", trailing},
                    {"/garbage", bytes_of("not brotli at all, not at all")},
                    {"/empty", {}}});
    auto table = hand.table();
    EXPECT_EQ(table.get("/good"), bytes_of("a stored page that decodes well enough"));
    for (std::string_view key : {"/truncated", "/trailing", "/garbage", "/empty"})
        EXPECT_EQ(table.get(key), std::nullopt) << key;
}

TEST(AssetLookup, DecodesFilesLargerThanTheWorkingBuffers)
{
    // A fixed seed gives the same noise on every run. The random bytes barely compress and the run
    // of 'x' compresses heavily, so each decodes to far more bytes than it stores.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noisy(100'000);
    std::generate(noisy.begin(), noisy.end(), [&] { return static_cast<std::uint8_t>(random()); });
    std::vector<std::uint8_t> repetitive(1'000'000, 'x');
    std::vector<std::uint8_t> empty;
    for (const auto* plain : {&noisy, &repetitive, &empty}) {
        auto stored = compressed(*plain);
        EXPECT_EQ(window_bits(stored), 22);
        EXPECT_EQ(decompress_asset(stored), *plain) << plain->size();
    }
}

} // namespace
} // namespace velmora::config
