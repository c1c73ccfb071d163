#include "sim/large_pages.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pelik {
namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t bytes) { return (bytes + LargePage - 1) / LargePage * LargePage; }

}  // namespace

void* AllocateLargePages(std::size_t bytes)
{
    void* block = std::aligned_alloc(LargePage, RoundedUp(bytes));
    if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    (void)::madvise(block, RoundedUp(bytes), MADV_HUGEPAGE);  // only advice: without it, ordinary pages
#endif
    return block;
}

void FreeLargePages(void* block, std::size_t) { std::free(block); }

}  // namespace pelik
