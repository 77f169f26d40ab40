#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora::config {

// A set of paths whose bytes live elsewhere, looked up by open addressing in one flat table:
// adding a path stores a view, never a copy. The bytes must outlive the set, or be handed over
// with rebase.
class PathSet {
public:
    // Makes room for this many more paths, so adding them never grows the table.
    void reserve(std::size_t more);
    // Adds path unless held; true when it was not held. An empty path is never held.
    bool insert(std::string_view path);
    bool contains(std::string_view path) const;
    std::size_t size() const { return m_size; }

    // Calls move(view) for every held view whose bytes lie in [first, last) and holds what it
    // returns instead, an equal path in other bytes.
    template <typename Move>
    void rebase(const char* first, const char* last, Move move)
    {
        for (auto& slot : m_slots)
            if (slot.data() >= first && slot.data() < last)
                slot = move(slot);
    }

private:
    std::size_t slot_of(std::string_view path) const;
    void grow_to(std::size_t capacity);

    // A power of two in size, never more than half full; an empty view marks a free slot.
    std::vector<std::string_view> m_slots;
    std::size_t m_size = 0;
};

} // namespace velmora::config
