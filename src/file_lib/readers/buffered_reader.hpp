#pragma once

#include "common/try.hpp"
#include "file_lib/readers/byte_source.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::file_lib::readers {

// A JPEG segment's length is 16 bits, so a buffer of this size can show any segment whole.
inline constexpr std::size_t image_buffer_bytes = 64 * 1024;

// A read buffer over a source. Errors are the source's texts; the end of the source is no error
// here, callers see fewer bytes and name the failure in their format's terms.
class BufferedReader {
public:
    explicit BufferedReader(ByteSource& source, std::size_t capacity = image_buffer_bytes);
    // Over a buffer the caller owns, whose first filled bytes are the source's first bytes, read
    // already; the source stands just after them.
    BufferedReader(ByteSource& source, std::span<std::byte> buffer, std::size_t filled);

    // Up to count bytes (count at most the capacity) from the position on, without consuming them.
    Result<Bytes> peek(std::size_t count);
    // peek, reading no byte past the count: for the last bytes wanted of the source, such as the
    // segment that holds a JPEG's Exif block.
    Result<Bytes> peek_last(std::size_t count);
    Result<std::size_t> read(std::span<std::byte> out);
    // The next byte, or nothing at the end of the source.
    Result<std::optional<std::uint8_t>> read_byte();
    Result<void> skip(std::uint64_t count);
    // Passes over the bytes before the next one equal to byte, leaving that one to be read;
    // false when the source ends first.
    Result<bool> skip_to(std::uint8_t byte);
    Result<void> seek(std::uint64_t position);
    std::uint64_t position() const { return m_source_position - (m_end - m_begin); }
    Result<std::uint64_t> size() { return m_source.size(); }
    // The bytes buffered from the position on, read already; consume passes over count of them.
    Bytes buffered() const { return Bytes(m_buffer).subspan(m_begin, m_end - m_begin); }
    void consume(std::size_t count) { m_begin += count; }
    // The buffered bytes when they are the source's first ones, else nothing.
    Bytes head() const { return m_source_position == m_end ? Bytes(m_buffer).first(m_end) : Bytes {}; }

private:
    // Reads until wanted bytes are buffered or the source ends; each read asks for as many bytes
    // as the buffer holds, or with exact for no more than wanted.
    Result<void> fill(std::size_t wanted, bool exact = false);

    ByteSource& m_source;
    std::vector<std::byte> m_owned;
    std::span<std::byte> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::uint64_t m_source_position = 0; // where the byte after m_buffer[m_end - 1] lies
};

} // namespace velmora::file_lib::readers
