/*
 * Serves byte ranges of a video file to the container readers through one window that begins as
 * the borrowed head and moves into m_owned once it must grow or shift. start must run first; at
 * answers from the window or calls extend, which keeps an overlapping tail or seeks, then reads
 * until the range is held or the file ends.
 */
#include "file_lib/readers/track_input.hpp"

#include "file_lib/readers/media_probe.hpp"
#include "file_lib/readers/reader_errors.hpp"

#include <algorithm>

namespace velmora::file_lib::readers {

std::string io_error(std::string_view text) { return std::string(errors::io_error_prefix) + std::string(text); }

std::string parse_failed(std::string_view text) { return std::string(errors::parse_failed_prefix) + std::string(text); }

TrackInput::TrackInput(ByteSource& source, Bytes head)
    : m_source(source)
    , m_window(head)
    , m_owned(m_own_room)
{
}

TrackInput::TrackInput(ByteSource& source, Bytes head, ReadBytes& room)
    : m_source(source)
    , m_window(head)
    , m_owned(room)
{
    // clear drops the previous video's bytes but keeps the vector's capacity, so later reads into
    // it may not need to allocate again.
    m_owned.clear();
}

void TrackInput::own_from(std::size_t offset)
{
    // If the window already lies in m_owned, its first offset bytes are erased in place; otherwise
    // it is still the borrowed head, whose bytes from offset on are copied in.
    if (m_window.data() == m_owned.data()) {
        m_owned.erase(m_owned.begin(), m_owned.begin() + static_cast<std::ptrdiff_t>(offset));
    } else {
        auto kept = m_window.subspan(offset);
        m_owned.assign(kept.begin(), kept.end());
    }
    m_window = m_owned;
}

Result<void> TrackInput::start()
{
    // A head of at most probe_head_bytes holds only the probe's bytes: it is copied to m_owned and
    // one read fills the rest up to first_read_bytes, right after them.
    auto start = m_window.size();
    if (start <= probe_head_bytes) {
        own_from(0);
        m_owned.resize(first_read_bytes);
        auto got = m_source.read(std::span(m_owned).subspan(start));
        if (!got)
            return fail(parse_failed(got.error()));
        m_owned.resize(start + *got);
        m_window = m_owned;
    }
    if (m_window.size() <= probe_head_bytes)
        return fail(parse_failed(errors::unexpected_eof));
    return {};
}

Result<std::uint64_t> TrackInput::size()
{
    auto size = m_source.size();
    if (!size)
        return fail(io_error(size.error()));
    return *size;
}

// Keeps the window's bytes from position on when position lies within it, else seeks there.
Result<void> TrackInput::extend(std::uint64_t position, std::size_t count)
{
    auto window_end = m_window_start + m_window.size();
    // The end is inclusive: a position just past the window keeps nothing but needs no seek,
    // because every read appends at the window's end and the source stands there.
    if (position >= m_window_start && position <= window_end) {
        own_from(static_cast<std::size_t>(position - m_window_start));
    } else {
        auto seeked = m_source.seek(position);
        if (!seeked)
            return fail(io_error(seeked.error()));
        m_owned.clear();
        m_window = m_owned;
    }
    m_window_start = position;
    // A step never asks past the file's end: the window is not grown, nor zeroed, for nothing.
    auto size = m_source.size();
    while (m_owned.size() < count) {
        // Example: nothing owned, count 100, window at 0, file of 1000 bytes: the step is max(100,
        // 65536), cut to 1000, and one read fills it. Short reads loop again; a read of zero stops
        // with fewer than count bytes.
        auto step = std::max(count - m_owned.size(), track_step_bytes);
        auto start = m_owned.size();
        if (auto next = m_window_start + start; size && *size >= next)
            step = static_cast<std::size_t>(std::min<std::uint64_t>(step, *size - next));
        m_owned.resize(start + step);
        auto got = m_source.read(std::span(m_owned).subspan(start));
        if (!got) {
            // The room the failed read was to fill holds nothing read, so it is no part of the window.
            m_owned.resize(start);
            m_window = m_owned;
            return fail(io_error(got.error()));
        }
        m_owned.resize(start + *got);
        m_window = m_owned;
        if (*got == 0)
            break;
    }
    m_window = m_owned;
    return {};
}

Result<Bytes> TrackInput::at(std::uint64_t position, std::size_t count)
{
    auto window_end = m_window_start + m_window.size();
    // count is compared with the bytes left after position rather than added to position, so this
    // test cannot overflow.
    bool inside = position >= m_window_start && position <= window_end && count <= window_end - position;
    if (!inside)
        TRY(extend(position, count));
    auto offset = static_cast<std::size_t>(position - m_window_start);
    auto available = m_window.size() - offset;
    return m_window.subspan(offset, std::min(count, available));
}

} // namespace velmora::file_lib::readers
