#include "file_lib/exif_value.hpp"

namespace velmora::file_lib {

// TIFF 6.0 ends every ASCII string with a NUL, so the empty piece after a final zero byte is not
// a piece of its own; every other empty piece is kept.
AsciiPieces split_ascii(std::string_view bytes)
{
    AsciiPieces result;
    if (bytes.empty())
        return result;
    std::size_t start = 0;
    while (true) {
        auto zero = bytes.find('\0', start);
        if (zero == std::string_view::npos) {
            result.pieces.emplace_back(bytes.substr(start));
            return result;
        }
        result.pieces.emplace_back(bytes.substr(start, zero - start));
        start = zero + 1;
        if (start == bytes.size())
            return result;
    }
}

} // namespace velmora::file_lib
