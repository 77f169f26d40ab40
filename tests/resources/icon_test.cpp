/*
 * Checks the icon files and the Linux desktop entry against the build and each other. The default
 * window icon must equal the first image of icons/icon.ico decoded to RGBA with libpng's
 * simplified API. The packaged PNGs must be the sizes their names give, and icon.icns must start
 * with its magic. decode_rgba and ico_image combine: ico_image finds an image's bytes through the
 * ICO directory, and decode_rgba turns them into pixels.
 */
#include "config/window_icon.hpp"
#include "resource_reader.hpp"

#include <png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace velmora::test {
namespace {

// Reads the header first, then sets the RGBA format, so PNG_IMAGE_SIZE gives width times height
// times 4 bytes. A stride of 0 means rows are packed tightly. Any failure returns an empty vector.
std::vector<std::uint8_t> decode_rgba(std::span<const std::uint8_t> png, std::uint32_t& width, std::uint32_t& height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    width = image.width;
    height = image.height;
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return {};
    return rgba;
}

std::span<const std::uint8_t> ico_image(const std::vector<std::uint8_t>& ico, std::size_t index)
{
    LeReader in(ico);
    // The ICO header is 6 bytes, and each directory entry is 16. Within an entry, offset 8 holds
    // the image's byte size and offset 12 its file offset, so index 0 seeks to byte 14.
    in.seek(6 + 16 * index + 8);
    std::uint32_t size = in.u32();
    std::uint32_t offset = in.u32();
    // The sum is done in size_t so that a large offset plus size cannot wrap. An entry out of
    // range gives an empty span, which decode_rgba then fails on.
    if (!in.ok() || std::size_t(offset) + size > ico.size())
        return {};
    return std::span(ico).subspan(offset, size);
}

TEST(DefaultWindowIcon, IsTheFirstImageOfTheIconFileDecoded)
{
    auto ico = read_bytes(VELMORA_SOURCE_DIR "/icons/icon.ico");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    auto expected = decode_rgba(ico_image(ico, 0), width, height);
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 32u);

    auto icon = config::default_window_icon();
    EXPECT_EQ(icon.width, 32u);
    EXPECT_EQ(icon.height, 32u);
    // 32 times 32 pixels at 4 bytes each.
    ASSERT_EQ(icon.rgba.size(), 4096u);
    EXPECT_EQ(std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end()), expected);
    // Not blank: the corners are clear and the middle is drawn.
    EXPECT_EQ(icon.rgba[3], 0);
    // Byte 3 is the alpha of the top-left pixel. (16 * 32 + 16) * 4 + 3 = 2115 is the alpha of the
    // pixel at row 16, column 16.
    EXPECT_EQ(icon.rgba[(16 * 32 + 16) * 4 + 3], 255);
}

TEST(PackagingIcons, AreTheSizesThatTheirNamesSay)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"/icons/32x32.png", 32}, {"/icons/128x128.png", 128}, {"/icons/128x128@2x.png", 256}};
    for (const auto& [name, side] : cases) {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        auto rgba = decode_rgba(read_bytes(std::string(VELMORA_SOURCE_DIR) + name), width, height);
        EXPECT_FALSE(rgba.empty()) << name;
        EXPECT_EQ(width, side) << name;
        EXPECT_EQ(height, side) << name;
    }
    auto icns = read_bytes(VELMORA_SOURCE_DIR "/icons/icon.icns");
    ASSERT_GE(icns.size(), 8u);
    // An icns file starts with the four bytes "icns" followed by a four-byte length, hence the
    // 8-byte minimum.
    EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
}

TEST(DesktopEntry, StartsVelmoraWithItsIcon)
{
    auto bytes = read_bytes(VELMORA_SOURCE_DIR "/packaging/linux/velmora.desktop");
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "[Desktop Entry]");
    std::map<std::string, std::string> keys;
    // Each line is split at its first '=', so a value may itself contain '='. Lines without one
    // are skipped, and a repeated key keeps its last value.
    while (std::getline(lines, line))
        if (auto equals = line.find('='); equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Velmora");
    EXPECT_EQ(keys["Icon"], "velmora");
    EXPECT_TRUE(keys["Exec"].starts_with("velmora")) << keys["Exec"];
    EXPECT_EQ(keys["Terminal"], "false");
    // The program reads no command line: the entry must not offer to open files or addresses with
    // it (no field codes in Exec, no MIME types to be chosen for).
    EXPECT_EQ(keys["Exec"].find('%'), std::string::npos) << keys["Exec"];
    EXPECT_FALSE(keys.contains("MimeType")) << keys["MimeType"];
}

} // namespace
} // namespace velmora::test
