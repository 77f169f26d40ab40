#include "config/path_set.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace velmora::config {

namespace {

// Stops at the held path's NUL, so never reads past its bytes.
bool holds(const char* slot, std::string_view path)
{
    return std::strncmp(slot, path.data(), path.size()) == 0 && slot[path.size()] == '\0';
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
    auto at = std::hash<std::string_view> {}(path) & mask;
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
