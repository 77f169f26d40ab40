#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/media_probe.hpp"
#include "file_lib/readers/track_reader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The first byte picks the container, the rest is the file: the probe would turn most inputs
// away before the track reader saw them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora::file_lib::readers;
    if (size == 0)
        return 0;
    auto kind = data[0] % 2 == 0 ? MediaKind::mp4 : MediaKind::matroska;
    if (data[0] % 4 == 2)
        kind = MediaKind::quicktime;
    auto file = Bytes(reinterpret_cast<const std::byte*>(data + 1), size - 1);
    auto head = file.first(std::min(file.size(), probe_head_bytes));
    MemorySource source(file);
    (void)source.seek(head.size());
    (void)read_track(source, head, kind);
    return 0;
}
