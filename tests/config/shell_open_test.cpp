/*
 * Checks validate_shell_open(), which accepts an address only when it matches the pattern quoted
 * in the refusal message, and otherwise returns that message.
 */
#include "config/permission_gate.hpp"

#include <gtest/gtest.h>

namespace velmora::config {
namespace {

constexpr std::string_view refusal = "Scoped command argument at position 0 was found, but failed regex validation "
                                     R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";

TEST(ShellOpen, OpensAddressesWithAWordCharacterAndMoreAfterTheScheme)
{
    for (std::string_view address : {"https://example.com", "http://a.b", "https://github.com/velmora/issues?q=1#x",
                                     "mailto:someone@example.com", "mailto:ab", "tel:12", "http://_x", "https://9a",
                                     "https://\xC3\xBC" "ber.de", "https://x y", "http://ab"}) {
        auto checked = validate_shell_open(address);
        EXPECT_TRUE(checked.has_value()) << address;
    }
}

TEST(ShellOpen, RefusesEveryOtherAddressNamingThePattern)
{
    for (std::string_view address : {"mailto:a", "mailto:", "tel:1", "tel:", "tel:+1", "https://9", "https://x\ny", "https://x", "https://", "http://",
                                     "https://-x.com", "https://.example.com", "http:/example.com",
                                     "https://x\n", "HTTPS://example.com", " https://example.com", "ftp://example.com",
                                     "file:///etc/passwd", "/home/user/photo.jpg", "C:\\Windows\\notepad.exe",
                                     "javascript:alert(1)", "mailto:\xE2\x80\x94x", "https://\xC3", ""}) {
        auto checked = validate_shell_open(address);
        ASSERT_FALSE(checked.has_value()) << address;
        EXPECT_EQ(checked.error(), refusal);
    }
}

} // namespace
} // namespace velmora::config
