#include "sim/large_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pelik {
namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t bytes) { return (bytes + LargePage - 1) / LargePage * LargePage; }

}  // namespace

std::size_t LargePageBytes(std::size_t bytes) { return RoundedUp(bytes); }

#if defined(__linux__)

// Mapped with a large page's worth to spare, then trimmed at both ends to
// the aligned block, so that no more address space stays taken than the
// block itself.
void* AllocateLargePages(std::size_t bytes)
{
    const std::size_t size = RoundedUp(bytes);
    void* mapped =
        ::mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (aligned + size < start + size + LargePage) {
        ::munmap(reinterpret_cast<void*>(aligned + size), start + LargePage - aligned);
    }
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    (void)::madvise(block, size, MADV_HUGEPAGE);  // only advice: without it, ordinary pages
#endif
    return block;
}

void FreeLargePages(void* block, std::size_t bytes) { ::munmap(block, RoundedUp(bytes)); }

#else

void* AllocateLargePages(std::size_t bytes)
{
    void* block = std::aligned_alloc(LargePage, RoundedUp(bytes));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void FreeLargePages(void* block, std::size_t) { std::free(block); }

#endif

}  // namespace pelik
