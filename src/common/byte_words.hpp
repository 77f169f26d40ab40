#pragma once

#include <cstdint>
#include <cstring>

// Tests of eight bytes read as one word. Each answers exactly whether any byte of the word
// passes: a carry or borrow between bytes starts only at a byte that passes already.
namespace velmora::common {

inline constexpr std::uint64_t byte_ones = 0x0101010101010101;
inline constexpr std::uint64_t byte_highs = 0x8080808080808080;

inline std::uint64_t word_at(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Nonzero when a byte of the word is below `bound` (at most 0x80).
constexpr std::uint64_t any_byte_below(std::uint64_t word, std::uint8_t bound)
{
    return (word - byte_ones * bound) & ~word & byte_highs;
}

// Nonzero when a byte of the word is `byte`.
constexpr std::uint64_t any_byte_equal(std::uint64_t word, std::uint8_t byte)
{
    return any_byte_below(word ^ (byte_ones * byte), 1);
}

} // namespace velmora::common
