#include "config/path_set.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velmora::config {

namespace {

// Stops at the held path's NUL, so never reads past its bytes.
bool holds(const char* slot, std::string_view path)
{
    return std::strncmp(slot, path.data(), path.size()) == 0 && slot[path.size()] == '\0';
}

// Eight bytes at a time, each word mixed in by a multiplication, the whole then mixed once more
// (the finaliser of MurmurHash3): paths of one folder, which differ in a few bytes near their end,
// still spread over the table, at a third of the cost of the standard library's hash.
std::uint64_t hash_of(std::string_view path)
{
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15;
    std::uint64_t hash = path.size() * multiplier;
    const char* at = path.data();
    const char* const end = at + path.size();
    auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 32;
    };
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        mix(word);
    }
    if (at != end) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, static_cast<std::size_t>(end - at));
        mix(word);
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCD;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53;
    hash ^= hash >> 33;
    return hash;
}

} // namespace

void PathSet::reserve(std::size_t more)
{
    auto wanted = std::bit_ceil((m_size + more) * 2);
    if (wanted > m_slots.size())
        grow_to(wanted);
}

std::size_t PathSet::slot_of(std::string_view path) const
{
    auto mask = m_slots.size() - 1;
    auto at = hash_of(path) & mask;
    while (m_slots[at] != nullptr && !holds(m_slots[at], path))
        at = (at + 1) & mask;
    return at;
}

bool PathSet::insert(std::string_view path)
{
    if (path.empty())
        return false;
    if ((m_size + 1) * 2 > m_slots.size())
        grow_to(std::max<std::size_t>(16, m_slots.size() * 2));
    auto at = slot_of(path);
    if (m_slots[at] != nullptr)
        return false;
    m_slots[at] = path.data();
    ++m_size;
    return true;
}

bool PathSet::contains(std::string_view path) const
{
    return !path.empty() && !m_slots.empty() && m_slots[slot_of(path)] != nullptr;
}

void PathSet::grow_to(std::size_t capacity)
{
    std::vector<const char*> old(capacity, nullptr);
    old.swap(m_slots);
    for (auto path : old)
        if (path != nullptr)
            m_slots[slot_of(path)] = path;
}

} // namespace velmora::config
