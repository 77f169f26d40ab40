/*
 * Checks the compiled Windows resource file named by VELMORA_RES_FILE, which read_res parses once
 * for all tests. The tests require exactly six icon images, one icon group, one version block and
 * one manifest, all in US English. The group must name the images as PNGs identical to those
 * inside icons/icon.ico. The version block must hold fixed values and four texts, and the manifest
 * must match its source file. Every test is skipped when the build found no resource compiler.
 */
#include "resource_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace velmora::test {
namespace {

// The standard numeric Windows resource types for icon, icon group, version and manifest.
constexpr std::uint32_t rt_icon = 3;
constexpr std::uint32_t rt_group_icon = 14;
constexpr std::uint32_t rt_version = 16;
constexpr std::uint32_t rt_manifest = 24;
// The Windows language ID for English (United States).
constexpr std::uint16_t english_us = 1033;

const std::vector<Resource>& resources()
{
    // The static is parsed the first time any test asks. A parse failure is recorded in that test,
    // and the list stays empty, so later tests fail on missing resources instead of reading bad
    // data.
    static const std::vector<Resource> all = [] {
        auto parsed = read_res(read_bytes(VELMORA_RES_FILE));
        EXPECT_TRUE(parsed.has_value());
        return parsed.value_or(std::vector<Resource> {});
    }();
    return all;
}

// Returns the first resource with that type and id, or nullptr when none matches.
const Resource* find(std::uint32_t type, std::uint32_t id)
{
    for (const auto& resource : resources())
        if (resource.type == type && resource.id == id)
            return &resource;
    return nullptr;
}

class WindowsResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before the test body, so a skipped test never reaches resources() and never
        // tries to read an empty path.
        if (std::string_view(VELMORA_RES_FILE).empty())
            GTEST_SKIP() << "x86_64-w64-mingw32-windres was not found";
    }
};

TEST_F(WindowsResources, HoldExactlyTheFourKindsInEnglish)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    for (const auto& resource : resources()) {
        found.emplace_back(resource.type, resource.id);
        EXPECT_EQ(resource.language, english_us) << resource.type << "/" << resource.id;
    }
    // Sorting makes the order of the file irrelevant, while a duplicate or extra resource still
    // shows as an extra pair.
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected {
        {rt_icon, 1}, {rt_icon, 2}, {rt_icon, 3}, {rt_icon, 4}, {rt_icon, 5}, {rt_icon, 6},
        {rt_group_icon, 32512}, {rt_version, 1}, {rt_manifest, 1},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(WindowsResources, IconGroupNamesSixPngImagesInOrder)
{
    const Resource* group = find(rt_group_icon, 32512);
    ASSERT_NE(group, nullptr);
    // 90 = a 6-byte header plus six 14-byte entries. A group entry is two bytes shorter than an
    // ICO entry, because it ends in a 16-bit resource id instead of a 32-bit file offset.
    ASSERT_EQ(group->data.size(), 90u);
    LeReader in(group->data);
    EXPECT_EQ(in.u16(), 0); // reserved
    EXPECT_EQ(in.u16(), 1); // icon
    ASSERT_EQ(in.u16(), 6);

    const std::uint32_t sides[] = {32, 16, 24, 48, 64, 256};
    auto ico = read_bytes(VELMORA_SOURCE_DIR "/icons/icon.ico");
    for (std::uint16_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        std::uint32_t side = sides[i];
        // A width or height byte of 0 stands for 256.
        EXPECT_EQ(in.u(1), side == 256 ? 0 : side);
        EXPECT_EQ(in.u(1), side == 256 ? 0 : side);
        EXPECT_EQ(in.u(1), 0u); // colours
        EXPECT_EQ(in.u(1), 0u); // reserved
        EXPECT_EQ(in.u16(), 1); // planes
        EXPECT_EQ(in.u16(), 32); // bits per pixel
        std::uint32_t size = in.u32();
        std::uint16_t id = in.u16();
        // The group must name the images as resources 1 to 6, in the same order as the sides
        // above.
        ASSERT_EQ(id, i + 1);

        const Resource* image = find(rt_icon, id);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->data.size(), size);
        // A PNG (ISO/IEC 15948) whose IHDR gives the side, 8 bits per channel, RGBA (colour type 6).
        ASSERT_GE(size, 33u);
        const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), image->data.begin()));
        // PNG stores numbers big-endian, unlike the little-endian resource format read through
        // LeReader.
        auto be32 = [&](std::size_t at) {
            return std::uint32_t(image->data[at]) << 24 | std::uint32_t(image->data[at + 1]) << 16
                | std::uint32_t(image->data[at + 2]) << 8 | image->data[at + 3];
        };
        // After the 8-byte signature come the chunk length and type, so the width sits at 16, the
        // height at 20, the bit depth at 24 and the colour type at 25.
        EXPECT_EQ(be32(16), side);
        EXPECT_EQ(be32(20), side);
        EXPECT_EQ(image->data[24], 8);
        EXPECT_EQ(image->data[25], 6);

        // The same bytes as the icon file's image at that place.
        LeReader entry(ico);
        // Same directory entry layout as ico_image in the icon test: the i-th entry of the .ico
        // must hold exactly the bytes of resource i + 1.
        entry.seek(6 + 16 * std::size_t(i) + 8);
        std::uint32_t ico_size = entry.u32();
        std::uint32_t ico_offset = entry.u32();
        ASSERT_TRUE(entry.ok());
        ASSERT_LE(std::size_t(ico_offset) + ico_size, ico.size());
        EXPECT_TRUE(std::equal(image->data.begin(), image->data.end(), ico.begin() + ico_offset, ico.begin() + ico_offset + ico_size));
    }
}

// One node of a version block (VS_VERSIONINFO, String, Var and their kin): length, value length,
// type (1 text, 0 binary), key, value, children, each part aligned to 32 bits.
struct VersionNode {
    std::string key;
    std::uint16_t type = 0;
    std::vector<std::uint8_t> value;
    std::vector<VersionNode> children;
    // The node's total byte length as stored, children included; read_node stops reading children
    // at this boundary.
    std::size_t length = 0;
};

// Reads the three 16-bit header fields, the key, and the value after 32-bit alignment. The value
// length counts UTF-16 units for text nodes and bytes for binary ones, so a text node takes twice
// as many bytes. Children are read recursively until the position reaches start plus length, or a
// read fails. For example, Translation has type 0 and value length 4, so its value takes 4 bytes.
VersionNode read_node(LeReader& in)
{
    VersionNode node;
    std::size_t start = in.pos();
    node.length = in.u16();
    std::size_t value_length = in.u16();
    node.type = in.u16();
    node.key = in.utf16z();
    in.align4();
    auto value = in.take(node.type == 1 ? value_length * 2 : value_length);
    node.value.assign(value.begin(), value.end());
    in.align4();
    while (in.ok() && in.pos() < start + node.length)
        node.children.push_back(read_node(in));
    return node;
}

// Keeps the low byte of each UTF-16 unit and drops NUL units, such as the terminator; a trailing
// odd byte is ignored.
std::string text_value(const VersionNode& node)
{
    std::string text;
    for (std::size_t i = 0; i + 1 < node.value.size(); i += 2)
        if (node.value[i] != 0 || node.value[i + 1] != 0)
            text.push_back(static_cast<char>(node.value[i]));
    return text;
}

TEST_F(WindowsResources, VersionInformationHoldsTheFixedPartAndTheFourTexts)
{
    const Resource* version = find(rt_version, 1);
    ASSERT_NE(version, nullptr);
    LeReader in(version->data);
    VersionNode root = read_node(in);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    // The root's length must cover the whole resource, so nothing follows the tree.
    EXPECT_EQ(root.length, version->data.size());

    // VS_FIXEDFILEINFO: signature, structure version, then the versions as high and low words.
    ASSERT_EQ(root.value.size(), 52u);
    LeReader fixed(root.value);
    const std::pair<const char*, std::uint32_t> fields[] = {
        {"signature", 0xFEEF04BD}, {"structure version", 0x00010000},
        {"file version high", 0x00000001}, {"file version low", 0}, // 0.1.0.0
        {"product version high", 0x00000001}, {"product version low", 0},
        {"flags mask", 0x3F}, {"flags", 0}, {"operating system", 0x40004},
        {"file type", 1}, {"subtype", 0}, {"date high", 0}, {"date low", 0},
    };
    for (const auto& [name, expected] : fields)
        EXPECT_EQ(fixed.u32(), expected) << name;

    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& strings = root.children[0];
    EXPECT_EQ(strings.key, "StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    const VersionNode& table = strings.children[0];
    EXPECT_EQ(table.key, "000004b0");
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& child : table.children) {
        EXPECT_EQ(child.type, 1) << child.key;
        texts.emplace_back(child.key, text_value(child));
    }
    std::vector<std::pair<std::string, std::string>> expected_texts {
        {"ProductVersion", "0.0.0"}, {"ProductName", "Velmora"}, {"FileDescription", "Velmora"}, {"FileVersion", "0.0.0"}};
    // Compared as a vector, so the texts must also appear in this order.
    EXPECT_EQ(texts, expected_texts);

    const VersionNode& vars = root.children[1];
    EXPECT_EQ(vars.key, "VarFileInfo");
    ASSERT_EQ(vars.children.size(), 1u);
    EXPECT_EQ(vars.children[0].key, "Translation");
    EXPECT_EQ(vars.children[0].type, 0);
    // Two little-endian words, 0x0000 and then 0x04B0: the same pair the string table's key spells
    // in hex.
    EXPECT_EQ(vars.children[0].value, (std::vector<std::uint8_t> {0x00, 0x00, 0xB0, 0x04}));
}

TEST_F(WindowsResources, ManifestOnlyDependsOnCommonControlsSix)
{
    const Resource* manifest = find(rt_manifest, 1);
    ASSERT_NE(manifest, nullptr);
    std::string text(manifest->data.begin(), manifest->data.end());
    auto source = read_bytes(VELMORA_SOURCE_DIR "/resources/velmora.manifest");
    // The resource must be the source manifest byte for byte; the checks below pin down what that
    // source may contain.
    EXPECT_EQ(text, std::string(source.begin(), source.end()));
    for (const char* part : {R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)",
                             R"(type="win32")", R"(name="Microsoft.Windows.Common-Controls")", R"(version="6.0.0.0")",
                             R"(processorArchitecture="*")", R"(publicKeyToken="6595b64144ccf1df")", R"(language="*")"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(std::count(text.begin(), text.end(), '<'), 7); // three elements opened and closed, one identity
    for (const char* absent : {"trustInfo", "requestedExecutionLevel", "dpiAware", "supportedOS", "application"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

} // namespace
} // namespace velmora::test
