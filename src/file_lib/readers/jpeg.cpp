#include "file_lib/readers/jpeg.hpp"

#include "file_lib/readers/reader_errors.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace velmora::file_lib::readers {

namespace {

// Markers of ITU-T T.81, table B.1.
constexpr std::uint8_t marker_prefix = 0xFF;
constexpr std::uint8_t stuffed_zero = 0x00;
constexpr std::uint8_t tem = 0x01;
constexpr std::uint8_t rst0 = 0xD0;
constexpr std::uint8_t rst7 = 0xD7;
constexpr std::uint8_t soi = 0xD8;
constexpr std::uint8_t eoi = 0xD9;
constexpr std::uint8_t app1 = 0xE1;
constexpr std::array<std::byte, 6> exif_signature { std::byte { 'E' }, std::byte { 'x' }, std::byte { 'i' },
    std::byte { 'f' }, std::byte { 0 }, std::byte { 0 } };

bool stands_alone(std::uint8_t marker) { return marker == stuffed_zero || marker == tem || (marker >= rst0 && marker <= rst7); }

Result<std::uint8_t> next_byte(BufferedReader& reader)
{
    auto byte = TRY(reader.read_byte());
    if (!byte)
        return fail(errors::broken_jpeg);
    return *byte;
}

// Passes over bytes up to the next FF and the FF bytes that repeat; gives the marker after them.
Result<std::uint8_t> next_marker(BufferedReader& reader)
{
    if (!TRY(reader.skip_to(marker_prefix)))
        return fail(errors::broken_jpeg);
    auto byte = TRY(next_byte(reader));
    while (byte == marker_prefix)
        byte = TRY(next_byte(reader));
    return byte;
}

// A camera's segments, each a marker right where the one before ends, as long as they lie whole
// among the bytes read already: walked there, as the reading below would walk them. Gives the
// Exif block when it is found so; otherwise the reader stands at the first segment not walked.
std::optional<Bytes> walk_buffered_segments(BufferedReader& reader)
{
    while (true) {
        auto bytes = reader.buffered();
        if (bytes.size() < 4 || std::to_integer<std::uint8_t>(bytes[0]) != marker_prefix)
            return std::nullopt;
        auto marker = std::to_integer<std::uint8_t>(bytes[1]);
        if (marker == marker_prefix || stands_alone(marker) || marker == soi || marker == eoi)
            return std::nullopt;
        auto length = static_cast<std::size_t>(std::to_integer<unsigned>(bytes[2]) << 8 | std::to_integer<unsigned>(bytes[3]));
        if (length < 2 || bytes.size() - 2 < length)
            return std::nullopt;
        auto data = bytes.subspan(4, length - 2);
        reader.consume(2 + length);
        if (marker == app1 && data.size() >= exif_signature.size()
            && std::equal(exif_signature.begin(), exif_signature.end(), data.begin()))
            return data.subspan(exif_signature.size());
    }
}

} // namespace

Result<Bytes> find_jpeg_exif(BufferedReader& reader)
{
    std::array<std::byte, 2> start {};
    if (TRY(reader.read(start)) != start.size())
        return fail(errors::broken_jpeg);
    if (auto exif = walk_buffered_segments(reader))
        return *exif;
    while (true) {
        auto marker = TRY(next_marker(reader));
        if (stands_alone(marker))
            continue;
        if (marker == soi)
            return fail(errors::unexpected_soi);
        if (marker == eoi)
            return fail(errors::no_exif_in_jpeg);
        std::array<std::byte, 2> length_bytes {};
        if (TRY(reader.read(length_bytes)) != length_bytes.size())
            return fail(errors::broken_jpeg);
        auto length = static_cast<std::size_t>(std::to_integer<unsigned>(length_bytes[0]) << 8 | std::to_integer<unsigned>(length_bytes[1]));
        if (length < 2)
            return fail(errors::invalid_segment_length);
        auto data_length = length - 2;
        if (marker != app1 || data_length < exif_signature.size()) {
            TRY(reader.skip(data_length));
            continue;
        }
        // A segment length is 16 bits, so the buffer shows its data whole. Nothing past the
        // segment is read for it, since an Exif segment is the last of the file that is wanted.
        auto data = TRY(reader.peek_last(data_length));
        if (data.size() != data_length)
            return fail(errors::broken_jpeg);
        TRY(reader.skip(data_length));
        if (!std::equal(exif_signature.begin(), exif_signature.end(), data.begin()))
            continue;
        return data.subspan(exif_signature.size());
    }
}

} // namespace velmora::file_lib::readers
