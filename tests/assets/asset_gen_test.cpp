/*
 * Tests the asset generator's building blocks: SHA-256 and base64 against published vectors, the
 * quoted CSP hash form and which files get one, escaping of C string literals, reading a dist
 * folder into sorted, compressed entries, and the gperf input text. TempDir gives each test a
 * fresh folder on disk and removes it afterwards, so the read_dist tests can build real folder
 * trees. The hex and bytes_of helpers turn digests and literals into forms that EXPECT_EQ can
 * compare and print.
 */
#include "asset_gen.hpp"
#include "base64.hpp"
#include "sha256.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace velmora::asset_gen {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Writes each byte as two lowercase digits, high nibble first, so 0xAB becomes "ab"; the digest
// strings in the cases below are in this form.
std::string hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

class TempDir {
public:
    // The name joins the process id with a counter that rises on each construction, so two
    // TempDirs in one run, or test processes running side by side, never share a folder.
    TempDir() : m_path(fs::temp_directory_path() / ("velmora-asset-gen-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++)))
    {
        fs::create_directories(m_path);
    }
    // remove_all deletes the whole tree, including the nested files that write creates.
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    void write(const std::string& relative, std::string_view content) const
    {
        // Creates the missing parent folders first, so a relative path such as
        // "assets/deep/app.js" can be written in one call.
        fs::create_directories((m_path / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before read_dist reads the folder.
        std::ofstream(m_path / relative, std::ios::binary) << content;
    }

private:
    fs::path m_path;
    static inline int s_next = 0;
};

TEST(Sha256, MatchesTheStandardExamples)
{
    // FIPS 180-4 examples, and lengths around the 55/56/64-byte padding edges.
    const std::pair<std::string, std::string_view> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The streamed size names the failing case, since the message itself can be a million
    // characters long.
    for (const auto& [message, digest] : cases)
        EXPECT_EQ(hex(sha256(bytes_of(message))), digest) << message.size();
}

TEST(Base64, UsesTheStandardAlphabetWithPadding)
{
    // RFC 4648, section 10, plus the two characters beyond letters and digits.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(base64(bytes_of(bytes)), text) << bytes;
}

TEST(CspHash, IsTheQuotedBase64DigestOfThePlainBytes)
{
    // The hash is the base64 of the SHA-256 digest, wrapped as 'sha256-…' with the single quotes
    // included.
    EXPECT_EQ(csp_hash(bytes_of("abc")), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
    // Only the .js and .mjs entries get a hash, in input order, so b.css is skipped; an empty
    // script still gets one.
    std::vector<DistFile> files {{"/a.js", bytes_of("abc"), {}}, {"/b.css", bytes_of("x"), {}}, {"/c.mjs", bytes_of(""), {}}};
    std::vector<std::string> expected {csp_hash(bytes_of("abc")), csp_hash(bytes_of(""))};
    EXPECT_EQ(script_hashes(files), expected);
}

TEST(StringLiteral, EscapesEverythingThatCouldChangeItsMeaning)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/assets/index-x1.js", R"("/assets/index-x1.js")"},
        {"a\"b\\c", R"("a\042b\134c")"},
        {"?" "?=", R"("\077\077=")"},
        {"\n1", R"("\0121")"},
        {"\xE4\xB8\xAD", R"("\344\270\255")"},
        {std::string_view("\0" "7", 2), R"("\0007")"},
    };
    for (const auto& [bytes, literal] : cases)
        EXPECT_EQ(string_literal(bytes), literal);
}

TEST(ReadDist, KeysEveryFileBySlashPathAndCompressesIt)
{
    TempDir dist;
    dist.write("index.html", "<p>x</p>");
    dist.write("assets/deep/app.js", "let a = 1;");
    dist.write("empty.txt", "");
    // Keys start with "/", use forward slashes, and come back sorted, so the nested file comes
    // first here.
    auto files = read_dist(dist.path());
    ASSERT_TRUE(files.has_value()) << files.error();
    ASSERT_EQ(files->size(), 3u);
    EXPECT_EQ((*files)[0].key, "/assets/deep/app.js");
    EXPECT_EQ((*files)[1].key, "/empty.txt");
    EXPECT_EQ((*files)[2].key, "/index.html");
    EXPECT_EQ((*files)[2].plain, bytes_of("<p>x</p>"));
    for (const auto& file : *files) {
        // The empty file also yields a non-empty stored stream, because even an empty stream
        // carries a header.
        ASSERT_FALSE(file.stored.empty());
        EXPECT_EQ(file.stored[0] & 0x0F, 0x0B) << file.key; // WBITS 22: 1, then 101
    }
}

TEST(ReadDist, RefusesAMissingOrEmptyFolder)
{
    TempDir dist;
    // A path that does not exist fails with an error, not an empty list.
    auto missing = read_dist(dist.path() / "absent");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "not a folder: " + (dist.path() / "absent").string());
    // The folder exists but holds nothing, which counts as an error as well.
    auto empty = read_dist(dist.path());
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error(), "no files in " + dist.path().string());
}

TEST(GperfInput, ListsEveryKeyWithItsIndex)
{
    std::vector<DistFile> files {{"/a.js", {}, {}}, {"/b \"q\".css", {}, {}}};
    // The class name is the given prefix plus "_keys". Each key is written as an escaped literal
    // followed by its position, so the quotes in the second key become \042.
    std::string input = gperf_input(files, "demo");
    EXPECT_NE(input.find("%define class-name demo_keys\n"), std::string::npos);
    EXPECT_NE(input.find("%compare-lengths\n"), std::string::npos);
    EXPECT_NE(input.find("%%\n\"/a.js\", 0\n\"/b \\042q\\042.css\", 1\n%%\n"), std::string::npos);
}

} // namespace
} // namespace velmora::asset_gen
