#pragma once

#include "common/try.hpp"

#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace velmora::file_lib::readers {

using Bytes = std::span<const std::byte>;

enum class ByteOrder { little, big };

// Every read of a parser goes through one of these: bounds are checked as n > size - pos, so no
// pointer arithmetic can run past the span.
class ByteCursor {
public:
    explicit ByteCursor(Bytes bytes, ByteOrder order = ByteOrder::big)
        : m_bytes(bytes)
        , m_order(order)
    {
    }

    std::size_t position() const { return m_position; }
    std::size_t size() const { return m_bytes.size(); }
    std::size_t remaining() const { return m_bytes.size() - m_position; }
    bool at_end() const { return m_position == m_bytes.size(); }
    Bytes rest() const { return m_bytes.subspan(m_position); }
    Bytes bytes() const { return m_bytes; }
    void set_order(ByteOrder order) { m_order = order; }
    ByteOrder order() const { return m_order; }

    bool seek(std::uint64_t position)
    {
        if (position > m_bytes.size())
            return false;
        m_position = static_cast<std::size_t>(position);
        return true;
    }

    bool skip(std::uint64_t count)
    {
        if (count > remaining())
            return false;
        m_position += static_cast<std::size_t>(count);
        return true;
    }

    std::optional<Bytes> take(std::uint64_t count)
    {
        if (count > remaining())
            return std::nullopt;
        auto part = m_bytes.subspan(m_position, static_cast<std::size_t>(count));
        m_position += static_cast<std::size_t>(count);
        return part;
    }

    // The next count bytes as a cursor of their own, which can never reach past them.
    std::optional<ByteCursor> child(std::uint64_t count)
    {
        auto part = take(count);
        if (!part)
            return std::nullopt;
        return ByteCursor(*part, m_order);
    }

    std::optional<std::uint8_t> u8()
    {
        auto value = unsigned_of(1);
        if (!value)
            return std::nullopt;
        return static_cast<std::uint8_t>(*value);
    }
    std::optional<std::uint16_t> u16() { return whole<std::uint16_t>(); }
    std::optional<std::uint32_t> u32() { return whole<std::uint32_t>(); }
    std::optional<std::uint64_t> u64() { return whole<std::uint64_t>(); }

    // An unsigned number of 0 to 8 bytes in the cursor's byte order.
    std::optional<std::uint64_t> unsigned_of(std::size_t width)
    {
        if (width > 8)
            return std::nullopt;
        auto part = take(width);
        if (!part)
            return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            std::size_t at = m_order == ByteOrder::big ? i : width - 1 - i;
            value = (value << 8) | std::to_integer<std::uint64_t>((*part)[at]);
        }
        return value;
    }

    // Four bytes as text, for box types and brands.
    std::optional<std::string_view> four_cc()
    {
        auto part = take(4);
        if (!part)
            return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(part->data()), 4);
    }

private:
    // A number of a machine width, loaded at once rather than byte by byte: a parser reads
    // thousands of them per file.
    template<typename Number> std::optional<Number> whole()
    {
        auto part = take(sizeof(Number));
        if (!part)
            return std::nullopt;
        Number value;
        std::memcpy(&value, part->data(), sizeof(Number));
        if ((m_order == ByteOrder::big) != (std::endian::native == std::endian::big))
            value = std::byteswap(value);
        return value;
    }

    Bytes m_bytes;
    std::size_t m_position = 0;
    ByteOrder m_order;
};

// The cursor's missing value as the reader's error text.
template<typename T>
Result<T> or_fail(std::optional<T> value, const char* text)
{
    if (!value)
        return fail(text);
    return std::move(*value);
}

inline std::string_view as_text(Bytes bytes) { return { reinterpret_cast<const char*>(bytes.data()), bytes.size() }; }

} // namespace velmora::file_lib::readers
