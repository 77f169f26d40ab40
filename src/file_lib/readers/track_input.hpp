#pragma once

#include "common/try.hpp"
#include "file_lib/readers/byte_source.hpp"

#include <cstdint>
#include <vector>

namespace velmora::file_lib::readers {

inline constexpr std::size_t track_first_read_bytes = 4096;
inline constexpr std::size_t track_min_step_bytes = 4096;
inline constexpr std::size_t track_max_step_bytes = 64512;

// A window over a video file that starts with the probe's head. Reads go forward in steps of
// 4,096 to 64,512 bytes; a position past the window is reached by seeking, so large boxes are
// never read just to be skipped. Errors carry the track reader's "io error: " texts.
class TrackInput {
public:
    TrackInput(ByteSource& source, Bytes head);

    // Appends the first read after the head; failures here are "parse failed: " texts.
    Result<void> start();
    // The bytes [position, position + count), fewer only where the file ends first.
    Result<Bytes> at(std::uint64_t position, std::size_t count);
    Result<std::uint64_t> size();

private:
    Result<void> extend(std::uint64_t position, std::size_t count);

    ByteSource& m_source;
    std::vector<std::byte> m_window;
    std::uint64_t m_window_start = 0;
};

// "io error: unexpected end of file" and its kin.
std::string io_error(std::string_view text);
std::string parse_failed(std::string_view text);

} // namespace velmora::file_lib::readers
