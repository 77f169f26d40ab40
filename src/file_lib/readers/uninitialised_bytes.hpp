#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace velmora::file_lib::readers {

// Makes the room a read is about to fill without zeroing it first.
template<typename T> struct UninitialisedAllocator : std::allocator<T> {
    template<typename U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template<typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template<typename U, typename... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Bytes read from a file into room that is not zeroed first.
using ReadBytes = std::vector<std::byte, UninitialisedAllocator<std::byte>>;

} // namespace velmora::file_lib::readers
