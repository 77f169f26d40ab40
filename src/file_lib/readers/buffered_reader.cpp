/*
 * Buffers a ByteSource so that format readers can peek, read, skip and seek, over a buffer that it
 * owns or that the caller lends with the source's first bytes already in it. The bytes from
 * m_begin to m_end are buffered and not yet consumed. m_source_position is the source offset just
 * past m_end, so position() is that offset less the unconsumed count. fill tops up the buffer, and
 * seek reuses buffered bytes when it can.
 */
#include "file_lib/readers/buffered_reader.hpp"

#include "file_lib/readers/reader_errors.hpp"

#include <algorithm>
#include <cstring>

namespace velmora::file_lib::readers {

BufferedReader::BufferedReader(ByteSource& source, std::size_t capacity)
    : m_source(source)
    , m_owned(capacity)
    , m_buffer(m_owned)
{
}

BufferedReader::BufferedReader(ByteSource& source, std::span<std::byte> buffer, std::size_t filled)
    : m_source(source)
    , m_buffer(buffer)
    , m_end(filled)
    , m_source_position(filled)
{
}

Result<void> BufferedReader::fill(std::size_t wanted, bool exact)
{
    wanted = std::min(wanted, m_buffer.size());
    if (m_end - m_begin >= wanted)
        return {};
    // An exact read goes behind the buffered bytes where they leave room for it: a JPEG's Exif
    // segment that runs past the first read is then not moved to the front first.
    if (m_begin > 0 && !(exact && m_buffer.size() - m_begin >= wanted)) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    auto goal = m_begin + wanted;
    while (m_end < goal) {
        auto room = m_buffer.subspan(m_end);
        // An exact read asks only up to goal, so no byte past the wanted count is taken from the
        // source.
        auto got = TRY(m_source.read_some(exact ? room.first(goal - m_end) : room));
        // A read of 0 is the end of the source: fill returns with fewer bytes and no error.
        if (got == 0)
            break;
        m_end += got;
        m_source_position += got;
    }
    return {};
}

Result<Bytes> BufferedReader::peek(std::size_t count)
{
    TRY(fill(count));
    auto available = std::min(count, m_end - m_begin);
    return Bytes(m_buffer).subspan(m_begin, available);
}

Result<Bytes> BufferedReader::peek_last(std::size_t count)
{
    TRY(fill(count, true));
    auto available = std::min(count, m_end - m_begin);
    return Bytes(m_buffer).subspan(m_begin, available);
}

Result<std::size_t> BufferedReader::read(std::span<std::byte> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        if (m_begin == m_end) {
            // A large read goes straight to the source rather than through the buffer.
            if (out.size() - done >= m_buffer.size()) {
                // The buffer is empty here, so clearing it keeps position() right while the
                // source's offset advances.
                m_begin = m_end = 0;
                auto got = TRY(m_source.read(out.subspan(done)));
                m_source_position += got;
                done += got;
                break;
            }
            m_begin = m_end = 0;
            // Any bytes will do: waiting for a full buffer would cost one more read at every end of file.
            TRY(fill(1));
            if (m_begin == m_end)
                break;
        }
        auto count = std::min(out.size() - done, m_end - m_begin);
        std::memcpy(out.data() + done, m_buffer.data() + m_begin, count);
        m_begin += count;
        done += count;
    }
    return done;
}

Result<std::optional<std::uint8_t>> BufferedReader::read_byte()
{
    if (m_begin == m_end) {
        TRY(fill(1));
        if (m_begin == m_end)
            return std::optional<std::uint8_t> {};
    }
    return std::optional<std::uint8_t>(std::to_integer<std::uint8_t>(m_buffer[m_begin++]));
}

Result<bool> BufferedReader::skip_to(std::uint8_t byte)
{
    while (true) {
        auto buffered = m_end - m_begin;
        if (auto found = std::memchr(m_buffer.data() + m_begin, byte, buffered)) {
            m_begin = static_cast<std::size_t>(static_cast<const std::byte*>(found) - m_buffer.data());
            return true;
        }
        // No match in the buffered bytes, so they are dropped and refilled.
        m_begin = m_end = 0;
        TRY(fill(1));
        if (m_begin == m_end)
            return false;
    }
}

Result<void> BufferedReader::skip(std::uint64_t count)
{
    if (count <= m_end - m_begin) {
        m_begin += static_cast<std::size_t>(count);
        return {};
    }
    auto here = position();
    if (count > UINT64_MAX - here)
        return fail(errors::seek_out_of_range);
    return seek(here + count);
}

Result<void> BufferedReader::seek(std::uint64_t target)
{
    auto buffer_start = m_source_position - m_end;
    // buffer_start is the source offset of m_buffer[0]. With m_source_position 70000 and m_end
    // 65536 it is 4464, so a target of 5000 sets m_begin to 536 without touching the source.
    if (target >= buffer_start && target <= m_source_position) {
        m_begin = static_cast<std::size_t>(target - buffer_start);
        return {};
    }
    TRY(m_source.seek(target));
    m_source_position = target;
    m_begin = m_end = 0;
    return {};
}

} // namespace velmora::file_lib::readers
