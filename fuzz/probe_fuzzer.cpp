/*
 * Cuts the fuzz bytes to at most the probe's head length, classifies that head, and asks for the
 * verdict on any kind found.
 */
#include "file_lib/readers/media_probe.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora::file_lib::readers;
    auto bytes = Bytes(reinterpret_cast<const std::byte*>(data), size);
    auto head = bytes.first(std::min(size, probe_head_bytes));
    if (auto kind = classify_head(head))
        (void)verdict_of(*kind);
    return 0;
}
