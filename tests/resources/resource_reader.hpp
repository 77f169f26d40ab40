#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::test {

inline std::vector<std::uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian reads that fail the whole parse when out of range.
class LeReader {
public:
    explicit LeReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    std::size_t pos() const { return m_pos; }
    std::size_t left() const { return m_pos <= m_bytes.size() ? m_bytes.size() - m_pos : 0; }
    void seek(std::size_t pos)
    {
        if (pos > m_bytes.size())
            m_ok = false;
        else
            m_pos = pos;
    }
    void align4() { seek((m_pos + 3) & ~std::size_t(3)); }
    std::uint32_t u(std::size_t width)
    {
        if (width > left()) {
            m_ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint32_t(m_bytes[m_pos + i]) << (8 * i);
        m_pos += width;
        return value;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u(2)); }
    std::uint32_t u32() { return u(4); }
    // A NUL-terminated UTF-16 text, as ASCII (every text here is ASCII).
    std::string utf16z()
    {
        std::string text;
        while (m_ok) {
            std::uint16_t unit = u16();
            if (unit == 0)
                break;
            text.push_back(static_cast<char>(unit));
        }
        return text;
    }
    std::span<const std::uint8_t> take(std::size_t n)
    {
        if (n > left()) {
            m_ok = false;
            return {};
        }
        auto part = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return part;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// One resource of a .res file: the 32-bit resource file format's RESOURCEHEADER and its data.
struct Resource {
    std::uint32_t type = 0; // numeric types only; named ones are not used here
    std::uint32_t id = 0;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> data;
};

inline std::optional<std::vector<Resource>> read_res(std::span<const std::uint8_t> bytes)
{
    std::vector<Resource> resources;
    LeReader in(bytes);
    while (in.ok() && in.left() > 0) {
        std::size_t start = in.pos();
        std::uint32_t data_size = in.u32();
        std::uint32_t header_size = in.u32();
        if (in.u16() != 0xFFFF)
            return std::nullopt;
        Resource resource;
        resource.type = in.u16();
        if (in.u16() != 0xFFFF && resource.type != 0)
            return std::nullopt;
        resource.id = in.u16();
        in.align4();
        in.u32(); // DataVersion
        in.u16(); // MemoryFlags
        resource.language = in.u16();
        in.u32(); // Version
        in.u32(); // Characteristics
        in.seek(start + header_size);
        auto data = in.take(data_size);
        resource.data.assign(data.begin(), data.end());
        in.align4();
        if (!in.ok())
            return std::nullopt;
        // The leading empty entry marks the file as a 32-bit resource file.
        if (!(resource.type == 0 && resource.id == 0 && data_size == 0))
            resources.push_back(std::move(resource));
    }
    return resources;
}

} // namespace velmora::test
