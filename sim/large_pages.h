#pragma once

// An allocator for the world's largest arrays. The step reaches across a
// large ocean's columns in ways no cache holds, and with ordinary 4 kB
// pages nearly every such reach also misses the address translation cache;
// blocks of some megabytes are therefore asked to be backed by 2 MB pages
// where the system offers them (Linux's transparent huge pages on request).
// Smaller blocks, and other systems, take the ordinary allocator.

#include <cstddef>
#include <memory>
#include <new>

namespace pelik {

// Allocates bytes aligned to the large page and marks them for large pages.
void* AllocateLargePages(std::size_t bytes);
void FreeLargePages(void* block, std::size_t bytes);

// Blocks this large and more are worth large pages.
constexpr std::size_t LargePageBlock = std::size_t{4} << 20;

// What a block of that many bytes takes: a whole number of large pages for
// a large block, the bytes themselves for a small one.
std::size_t LargePageBytes(std::size_t bytes);
inline std::size_t AllocatedBytes(std::size_t bytes)
{
    return bytes < LargePageBlock ? bytes : LargePageBytes(bytes);
}

template <class T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        if (n * sizeof(T) < LargePageBlock) return std::allocator<T>().allocate(n);
        return static_cast<T*>(AllocateLargePages(n * sizeof(T)));
    }

    void deallocate(T* block, std::size_t n) noexcept
    {
        if (n * sizeof(T) < LargePageBlock) return std::allocator<T>().deallocate(block, n);
        FreeLargePages(block, n * sizeof(T));
    }

    template <class U>
    friend bool operator==(const LargePageAllocator&, const LargePageAllocator<U>&) noexcept
    {
        return true;
    }
};

}  // namespace pelik
