/*
 * Collects every ASCII piece, split exactly as for_each_ascii_piece splits them, into AsciiPieces.
 */
#include "file_lib/exif_value.hpp"

namespace velmora::file_lib {

AsciiPieces split_ascii(std::string_view bytes)
{
    AsciiPieces result;
    for_each_ascii_piece(bytes, [&](std::string_view piece) {
        result.pieces.emplace_back(piece);
        return true;
    });
    return result;
}

} // namespace velmora::file_lib
