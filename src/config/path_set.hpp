#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora::config {

// A set of paths whose bytes live elsewhere, each ended by a NUL, looked up by open addressing in
// one flat table of pointers to them: adding a path stores where it starts, never a copy. The
// bytes must outlive the set, or be handed over with rebase. No path holds a NUL of its own.
class PathSet {
public:
    // Makes room for this many more paths, so adding them never grows the table.
    void reserve(std::size_t more);
    // Adds path, which a NUL must follow, unless held; true when it was not held. An empty path
    // is never held.
    bool insert(std::string_view path);
    bool contains(std::string_view path) const;
    std::size_t size() const { return m_size; }

    // Calls move(path) for every held path whose bytes lie in [first, last) and holds what it
    // returns instead, an equal path in other bytes that a NUL follows.
    template <typename Move>
    void rebase(const char* first, const char* last, Move move)
    {
        for (auto& slot : m_slots)
            if (slot != nullptr && slot >= first && slot < last)
                slot = move(std::string_view(slot)).data();
    }

private:
    std::size_t slot_of(std::string_view path) const;
    void grow_to(std::size_t capacity);

    // A power of two in size, never more than half full; a null pointer marks a free slot.
    std::vector<const char*> m_slots;
    std::size_t m_size = 0;
};

} // namespace velmora::config
