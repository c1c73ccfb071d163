#pragma once

// A set of the rows 0..99 of one ocean column, as two 64-bit words. The step
// keeps which rows hold fish and sharks this way, and works out which cells
// can do anything at all with a handful of word operations per column.

#include "sim/ocean_types.h"

#include <bit>
#include <cstdint>

namespace pelik {

class RowSet {
public:
    constexpr RowSet() = default;

    static constexpr RowSet All() { return RowSet{~std::uint64_t{0}, HighRows}; }

    constexpr bool Empty() const { return (low_ | high_) == 0; }
    constexpr bool Contains(int y) const { return ((y < 64 ? low_ >> y : high_ >> (y - 64)) & 1) != 0; }

    constexpr void Insert(int y)
    {
        if (y < 64) {
            low_ |= std::uint64_t{1} << y;
        } else {
            high_ |= std::uint64_t{1} << (y - 64);
        }
    }

    constexpr void Erase(int y)
    {
        if (y < 64) {
            low_ &= ~(std::uint64_t{1} << y);
        } else {
            high_ &= ~(std::uint64_t{1} << (y - 64));
        }
    }

    // Removes and returns the lowest row; the set must not be empty.
    // std::countr_zero compiles to one instruction on every x86-64.
    constexpr int TakeLowest()
    {
        if (low_ != 0) {
            const int y = std::countr_zero(low_);
            low_ &= low_ - 1;
            return y;
        }
        const int y = 64 + std::countr_zero(high_);
        high_ &= high_ - 1;
        // Only rows 64..99 live in the high word; saying so spares GCC a
        // false warning about writes past the end of a column.
        if (y >= OceanSize) __builtin_unreachable();
        return y;
    }

    // Every row of the set and the rows just above and below it, wrapping
    // from row 99 to row 0.
    constexpr RowSet Widened() const
    {
        const std::uint64_t top = high_ >> (HighBits - 1);  // row 99
        const std::uint64_t down = (low_ << 1) | top;
        const std::uint64_t downHigh = ((high_ << 1) | (low_ >> 63)) & HighRows;
        const std::uint64_t up = (low_ >> 1) | ((high_ & 1) << 63);
        const std::uint64_t upHigh = (high_ >> 1) | ((low_ & 1) << (HighBits - 1));
        return RowSet{low_ | down | up, high_ | downHigh | upHigh};
    }

    // How many rows the set holds, by adding bits in parallel: the library's
    // popcount is a call on baseline x86-64.
    constexpr int Count() const { return CountBits(low_) + CountBits(high_); }

    friend constexpr RowSet operator|(RowSet a, RowSet b)
    {
        return RowSet{a.low_ | b.low_, a.high_ | b.high_};
    }
    friend constexpr RowSet operator&(RowSet a, RowSet b)
    {
        return RowSet{a.low_ & b.low_, a.high_ & b.high_};
    }
    friend constexpr RowSet operator~(RowSet a) { return RowSet{~a.low_, ~a.high_ & HighRows}; }
    constexpr RowSet& operator|=(RowSet other) { return *this = *this | other; }
    friend constexpr bool operator==(RowSet, RowSet) = default;

private:
    static constexpr int HighBits = OceanSize - 64;
    static constexpr std::uint64_t HighRows = (std::uint64_t{1} << HighBits) - 1;

    constexpr RowSet(std::uint64_t low, std::uint64_t high) : low_(low), high_(high) {}

    static constexpr int CountBits(std::uint64_t v)
    {
        v = v - ((v >> 1) & 0x5555555555555555u);
        v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((v * 0x0101010101010101u) >> 56);
    }

    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
};

}  // namespace pelik
