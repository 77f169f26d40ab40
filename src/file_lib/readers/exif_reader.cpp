#include "file_lib/readers/exif_reader.hpp"

#include "file_lib/readers/bmff.hpp"
#include "file_lib/readers/buffered_reader.hpp"
#include "file_lib/readers/heif.hpp"
#include "file_lib/readers/jpeg.hpp"
#include "file_lib/readers/reader_errors.hpp"

#include <algorithm>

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

// A TIFF file is its own TIFF block. It is read by offsets, where its directories and values
// point, never whole: its size says what "past the end" means, and a value's bytes are read when
// it is looked up.
Result<TiffBlock> tiff_file_block(ByteSource& source, Bytes head)
{
    auto size = TRY(source.size());
    return TiffBlock(source, std::min(size, max_tiff_block_bytes), head);
}

} // namespace

Result<ExifRecord> read_exif_record(ByteSource& source)
{
    BufferedReader reader(source);
    auto record = TRY(read_exif_record(reader, source));
    record.own_memory();
    return record;
}

Result<ExifRecord> read_exif_record(BufferedReader& reader, ByteSource& source, FieldFilter keep, std::vector<TiffField> room)
{
    auto prefix = TRY(reader.peek(container_test_bytes));
    switch (container_of(prefix)) {
    case Container::tiff:
        // What the reader holds is the file's start, so the directories found there are not read again.
        return parse_tiff(TRY(tiff_file_block(source, reader.head())), keep, std::move(room));
    case Container::jpeg:
        return parse_tiff(TiffBlock::borrowing(TRY(find_jpeg_exif(reader))), keep, std::move(room));
    case Container::heif:
        return parse_tiff(TiffBlock(TRY(find_heif_exif(reader))), keep, std::move(room));
    case Container::png:
    case Container::webp:
        // Behind the media probe no such file gets here; their EXIF chunks are not read.
    case Container::unknown:
        break;
    }
    return fail(errors::unknown_image_format);
}

} // namespace velmora::file_lib::readers
