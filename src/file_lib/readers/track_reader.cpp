#include "file_lib/readers/track_reader.hpp"

#include "file_lib/readers/track_input.hpp"

namespace velmora::file_lib::readers {

Result<TrackInfo> read_track(ByteSource& source, Bytes head, MediaKind kind)
{
    TrackInput input(source, head);
    TRY(input.start());
    if (kind == MediaKind::matroska || kind == MediaKind::webm)
        return read_matroska(input);
    return read_quicktime(input, kind);
}

} // namespace velmora::file_lib::readers
