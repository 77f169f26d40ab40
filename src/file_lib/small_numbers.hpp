#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace velmora::file_lib {

// The elements of a numeric value. A camera's numbers come one to four to a field, so that many
// are held in place and only a longer value takes memory of its own.
template<typename T> class SmallNumbers {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr std::size_t held_in_place = 4;

public:
    SmallNumbers() = default;
    SmallNumbers(std::initializer_list<T> elements) { assign(elements.begin(), elements.end()); }
    SmallNumbers(std::size_t count, T element)
    {
        reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            push_back(element);
    }
    SmallNumbers(const std::vector<T>& elements) { assign(elements.data(), elements.data() + elements.size()); }

    void reserve(std::size_t count)
    {
        if (count > held_in_place)
            m_spilled.reserve(count);
    }
    void push_back(T element)
    {
        if (m_spilled.empty() && m_count < held_in_place) {
            m_in_place[m_count++] = element;
            return;
        }
        if (m_spilled.empty())
            m_spilled.assign(m_in_place.begin(), m_in_place.end());
        m_spilled.push_back(element);
    }

    std::size_t size() const { return m_spilled.empty() ? m_count : m_spilled.size(); }
    bool empty() const { return size() == 0; }
    const T* data() const { return m_spilled.empty() ? m_in_place.data() : m_spilled.data(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T& front() const { return *data(); }
    const T& operator[](std::size_t at) const { return data()[at]; }

private:
    void assign(const T* first, const T* last)
    {
        reserve(static_cast<std::size_t>(last - first));
        for (; first != last; ++first)
            push_back(*first);
    }

    std::array<T, held_in_place> m_in_place {};
    std::size_t m_count = 0;
    // Every element once there are more than fit in place; empty until then.
    std::vector<T> m_spilled;
};

} // namespace velmora::file_lib
