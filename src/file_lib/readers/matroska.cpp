#include "file_lib/readers/ebml.hpp"
#include "file_lib/readers/reader_errors.hpp"
#include "file_lib/readers/track_input.hpp"
#include "file_lib/readers/track_reader.hpp"

#include <limits>

namespace velmora::file_lib::readers {

namespace {

// Matroska element identifiers (RFC 9559, section 5.1).
constexpr std::uint32_t ebml_header_id = 0x1A45DFA3;
constexpr std::uint32_t segment_id = 0x18538067;
constexpr std::uint32_t info_id = 0x1549A966;
constexpr std::uint32_t date_utc_id = 0x4461;

// DateUTC counts nanoseconds from 2001-01-01 00:00:00 UTC, which is this many seconds after the
// Unix epoch.
constexpr std::int64_t millennium_offset = 978307200;
constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;

constexpr std::size_t max_info_bytes = 1 << 20;

struct Element {
    ElementHeader header;
    std::uint64_t data_start;
    std::uint64_t end; // for an element of unknown size, the given limit
};

// The element at position; a header cut off by the end of the file is a cut-off video.
Result<Element> element_at(TrackInput& input, std::uint64_t position, std::uint64_t limit)
{
    auto bytes = TRY(input.at(position, max_element_header_bytes));
    ByteCursor cursor(bytes);
    auto header = read_element_header(cursor);
    if (!header) {
        if (bytes.size() < max_element_header_bytes)
            return fail(io_error(errors::unexpected_eof));
        return fail(parse_failed(errors::invalid_element));
    }
    Element element { *header, position + header->header_size, limit };
    if (!header->unknown_size) {
        if (header->size > std::numeric_limits<std::uint64_t>::max() - element.data_start)
            return fail(parse_failed(errors::invalid_element));
        element.end = element.data_start + header->size;
    }
    return element;
}

// A signed integer element of 0 to 8 bytes (RFC 8794, section 7.1), big-endian.
std::optional<std::int64_t> signed_value(Bytes data)
{
    if (data.size() > 8)
        return std::nullopt;
    if (data.empty())
        return 0;
    ByteCursor cursor(data);
    auto bits = *cursor.unsigned_of(data.size());
    auto shift = 64 - 8 * static_cast<int>(data.size());
    return static_cast<std::int64_t>(bits << shift) >> shift;
}

std::chrono::sys_seconds date_of(std::int64_t nanoseconds)
{
    // Fractions of a second are dropped towards the past, so floor rather than truncate.
    auto seconds = nanoseconds / nanoseconds_per_second;
    if (nanoseconds % nanoseconds_per_second < 0)
        --seconds;
    return std::chrono::sys_seconds(std::chrono::seconds(seconds + millennium_offset));
}

Result<std::optional<std::chrono::sys_seconds>> date_in_info(Bytes info)
{
    ByteCursor cursor(info);
    while (!cursor.at_end()) {
        auto header = read_element_header(cursor);
        if (!header || header->unknown_size)
            return fail(parse_failed(errors::invalid_element));
        auto data = cursor.take(header->size);
        if (!data)
            return fail(parse_failed(errors::invalid_element));
        if (header->id != date_utc_id)
            continue;
        auto value = signed_value(*data);
        if (!value)
            return fail(parse_failed(errors::invalid_element));
        return std::optional(date_of(*value));
    }
    return std::optional<std::chrono::sys_seconds> {};
}

// The segment's children up to its Info element; a cluster of unknown size ends the search, as
// nothing after it can be found without reading it.
Result<TrackInfo> read_segment(TrackInput& input, const Element& segment, std::uint64_t file_size)
{
    TrackInfo info;
    auto position = segment.data_start;
    while (position < segment.end) {
        if (segment.header.unknown_size && position == file_size)
            return info;
        auto child = TRY(element_at(input, position, segment.end));
        if (child.header.unknown_size)
            return info;
        if (child.end > segment.end)
            return fail(parse_failed(errors::invalid_element));
        if (child.header.id == info_id) {
            if (child.header.size > max_info_bytes)
                return fail(parse_failed(errors::element_too_large));
            auto size = static_cast<std::size_t>(child.header.size);
            auto data = TRY(input.at(child.data_start, size));
            if (data.size() != size)
                return fail(io_error(errors::unexpected_eof));
            info.creation_date = TRY(date_in_info(data));
            return info;
        }
        position = child.end;
    }
    return info;
}

} // namespace

Result<TrackInfo> read_matroska(TrackInput& input)
{
    auto file_size = TRY(input.size());
    auto unlimited = std::numeric_limits<std::uint64_t>::max();
    auto header = TRY(element_at(input, 0, unlimited));
    if (header.header.id != ebml_header_id || header.header.unknown_size)
        return fail(parse_failed(errors::invalid_element));
    auto position = header.end;
    while (true) {
        if (position == file_size)
            return fail(parse_failed(errors::no_segment));
        auto element = TRY(element_at(input, position, std::max(file_size, position)));
        if (element.header.id == segment_id)
            return read_segment(input, element, file_size);
        if (element.header.unknown_size)
            return fail(parse_failed(errors::invalid_element));
        position = element.end;
    }
}

} // namespace velmora::file_lib::readers
