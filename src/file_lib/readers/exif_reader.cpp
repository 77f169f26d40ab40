#include "file_lib/readers/exif_reader.hpp"

#include "file_lib/readers/bmff.hpp"
#include "file_lib/readers/buffered_reader.hpp"
#include "file_lib/readers/heif.hpp"
#include "file_lib/readers/jpeg.hpp"
#include "file_lib/readers/reader_errors.hpp"

#include <algorithm>
#include <new>

namespace velmora::file_lib::readers {

namespace {

enum class Container { tiff, jpeg, png, heif, webp, unknown };

bool starts_with(Bytes bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size() && as_text(bytes.first(prefix.size())) == prefix;
}

// ISO/IEC 23008-12, section 10.2: a HEIF file lists "mif1" (images) or "msf1" (sequences) among
// the compatible brands of its ftyp box; the major brand alone does not make it one.
bool is_heif(Bytes prefix)
{
    ByteCursor cursor(prefix);
    while (auto header = read_box_header(cursor)) {
        if (header->size == 0)
            return false;
        auto body = cursor.take(header->size - header->header_size);
        if (!body)
            return false;
        if (header->type == "ftyp")
            return has_compatible_brand(*body, "mif1") || has_compatible_brand(*body, "msf1");
    }
    return false;
}

Container container_of(Bytes prefix)
{
    using namespace std::string_view_literals;
    if (starts_with(prefix, "II\x2A\x00"sv) || starts_with(prefix, "MM\x00\x2A"sv))
        return Container::tiff;
    if (starts_with(prefix, "\xFF\xD8"sv))
        return Container::jpeg;
    if (starts_with(prefix, "\x89PNG\r\n\x1A\n"sv))
        return Container::png;
    if (is_heif(prefix))
        return Container::heif;
    if (prefix.size() >= 12 && starts_with(prefix, "RIFF") && as_text(prefix.subspan(8, 4)) == "WEBP")
        return Container::webp;
    return Container::unknown;
}

// A TIFF file is its own TIFF block, so it is read whole. Its offsets are 32-bit (TIFF 6.0,
// section 2), so nothing past 4 GiB can be part of it: a larger file is read only that far.
Result<std::vector<std::byte>> read_to_end(BufferedReader& reader)
{
    constexpr std::size_t step = 1 << 16;
    constexpr std::uint64_t addressable = std::uint64_t { 1 } << 32;
    std::vector<std::byte> block;
    try {
        while (block.size() < addressable) {
            auto start = block.size();
            block.resize(start + step);
            auto got = TRY(reader.read(std::span(block).subspan(start)));
            block.resize(start + got);
            if (got < step)
                return block;
        }
    } catch (const std::bad_alloc&) {
        // A huge file must cost its metadata, not the listing.
        return fail(errors::tiff_too_large);
    }
    return block;
}

} // namespace

Result<ExifRecord> read_exif_record(ByteSource& source)
{
    BufferedReader reader(source);
    auto prefix = TRY(reader.peek(container_test_bytes));
    switch (container_of(prefix)) {
    case Container::tiff:
        return parse_tiff(TRY(read_to_end(reader)));
    case Container::jpeg:
        return parse_tiff(TRY(find_jpeg_exif(reader)));
    case Container::heif:
        return parse_tiff(TRY(find_heif_exif(reader)));
    case Container::png:
    case Container::webp:
        // Behind the media probe no such file gets here; their EXIF chunks are not read.
    case Container::unknown:
        break;
    }
    return fail(errors::unknown_image_format);
}

} // namespace velmora::file_lib::readers
