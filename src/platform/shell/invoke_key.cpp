/*
 * Fills 16 bytes from getrandom and writes each byte as two hex digits, high nibble first, e.g.
 * 0xA7 becomes "a7".
 */
#include "platform/shell/invoke_key.hpp"

#include "platform/os_error.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>

namespace velmora::shell {

Result<std::string> draw_invoke_key()
{
    std::array<unsigned char, 16> bytes {};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may return fewer bytes than asked, so the loop continues from where it
        // stopped; an interruption by a signal is retried.
        auto got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot draw the invocation key: " + platform::last_os_error_text());
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string key;
    for (auto byte : bytes) {
        key += digits[byte >> 4];
        key += digits[byte & 0xF];
    }
    return key;
}

} // namespace velmora::shell
