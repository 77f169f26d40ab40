/*
 * Builds a TrackInput, with the caller's room when one is given, and hands Matroska and WebM files
 * to read_matroska and any other kind to read_quicktime.
 */
#include "file_lib/readers/track_reader.hpp"

#include "file_lib/readers/track_input.hpp"

namespace velmora::file_lib::readers {

namespace {

Result<TrackInfo> read_from(TrackInput& input, MediaKind kind)
{
    // start runs first, so neither reader begins on a head no longer than the probe's.
    TRY(input.start());
    if (kind == MediaKind::matroska || kind == MediaKind::webm)
        return read_matroska(input);
    return read_quicktime(input, kind);
}

} // namespace

Result<TrackInfo> read_track(ByteSource& source, Bytes head, MediaKind kind)
{
    TrackInput input(source, head);
    return read_from(input, kind);
}

Result<TrackInfo> read_track(ByteSource& source, Bytes head, MediaKind kind, ReadBytes& room)
{
    TrackInput input(source, head, room);
    return read_from(input, kind);
}

} // namespace velmora::file_lib::readers
