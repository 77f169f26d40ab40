#pragma once

#include "common/try.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/uninitialised_bytes.hpp"

#include <cstdint>

namespace velmora::file_lib::readers {

// The window's first bytes come from the read that the probe looked at; steps after it are of
// 64 KiB, which holds most movie boxes whole and costs one call where 4 KiB steps cost several.
inline constexpr std::size_t track_step_bytes = 64 * 1024;

// A window over a video file that starts with the file's first bytes, as the probe read them. A
// position past the window is reached by seeking, so large boxes are never read just to be
// skipped. Errors carry the track reader's "io error: " texts. The head is borrowed, not copied,
// until the window moves past it, so it must outlive the input.
class TrackInput {
public:
    TrackInput(ByteSource& source, Bytes head);
    // The same with the storage of the window past the head in room, as a caller that reads one
    // video after another hands it over again; what room held before is dropped.
    TrackInput(ByteSource& source, Bytes head, ReadBytes& room);

    // Completes a head of only the probe's bytes to the first read's size; failures here are
    // "parse failed: " texts, and so is a file no longer than the probe's head, which holds no
    // box to read.
    Result<void> start();
    // The bytes [position, position + count), fewer only where the file ends first.
    Result<Bytes> at(std::uint64_t position, std::size_t count);
    Result<std::uint64_t> size();

private:
    Result<void> extend(std::uint64_t position, std::size_t count);

    // The window's bytes in m_owned from the given position on, as the window.
    void own_from(std::size_t offset);

    ByteSource& m_source;
    Bytes m_window; // the head, or m_owned's bytes
    ReadBytes m_own_room; // when no room is handed over
    ReadBytes& m_owned;
    std::uint64_t m_window_start = 0;
};

// "io error: unexpected end of file" and its kin.
std::string io_error(std::string_view text);
std::string parse_failed(std::string_view text);

} // namespace velmora::file_lib::readers
