#include "file_lib/readers/byte_source.hpp"

#include <algorithm>
#include <cstring>

namespace velmora::file_lib::readers {

Result<std::size_t> MemorySource::read(std::span<std::byte> out)
{
    if (m_position >= m_bytes.size())
        return 0;
    auto available = m_bytes.size() - static_cast<std::size_t>(m_position);
    auto count = std::min(available, out.size());
    if (count == 0)
        return 0;
    std::memcpy(out.data(), m_bytes.data() + m_position, count);
    m_position += count;
    return count;
}

// Like a file, a memory source may be positioned past its end; reads there give nothing.
Result<void> MemorySource::seek(std::uint64_t position)
{
    m_position = position;
    return {};
}

} // namespace velmora::file_lib::readers
