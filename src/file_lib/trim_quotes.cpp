#include "file_lib/trim_quotes.hpp"

namespace velmora::file_lib {

// Byte-wise trimming is safe on UTF-8: 0x22 never occurs inside a multi-byte sequence.
std::string trim_quotes(std::string_view text)
{
    auto first = text.find_first_not_of('"');
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of('"');
    return std::string(text.substr(first, last - first + 1));
}

void trim_quotes_in_place(std::string& text)
{
    auto first = text.find_first_not_of('"');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of('"') + 1);
    text.erase(0, first);
}

} // namespace velmora::file_lib
