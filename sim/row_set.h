#pragma once

// Sets of the rows of one ocean column, as words of 64 bits: row y is bit
// y % 64 of word y / 64, and the bits past the last row are always 0. The
// grids keep which rows hold fish and sharks this way, and the step works
// out which cells can do anything at all with a few word operations per
// 64 rows.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace pelik {

constexpr int RowWords(int height) { return (height + 63) / 64; }

// Rows are never negative: unsigned arithmetic spares the sign fix-ups.
constexpr std::size_t RowWord(int y) { return static_cast<unsigned>(y) / 64; }
constexpr std::uint64_t RowBit(int y) { return std::uint64_t{1} << (static_cast<unsigned>(y) % 64); }

// The bits of a set's last word that stand for rows.
constexpr std::uint64_t LastWordRows(int height)
{
    const int rows = height - 64 * (RowWords(height) - 1);
    return rows == 64 ? ~std::uint64_t{0} : RowBit(rows) - 1;
}

inline void InsertRow(std::uint64_t* set, int y) { set[RowWord(y)] |= RowBit(y); }
inline void EraseRow(std::uint64_t* set, int y) { set[RowWord(y)] &= ~RowBit(y); }
inline bool HasRow(const std::uint64_t* set, int y) { return (set[RowWord(y)] & RowBit(y)) != 0; }

// Adds bits in parallel: the library's popcount is a call on baseline x86-64.
constexpr int CountBits(std::uint64_t v)
{
    v = v - ((v >> 1) & 0x5555555555555555u);
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((v * 0x0101010101010101u) >> 56);
}

inline std::int64_t CountRows(const std::uint64_t* set, int words)
{
    std::int64_t count = 0;
    for (int w = 0; w < words; ++w) count += CountBits(set[w]);
    return count;
}

// Calls visit(y) for every row of the set, lowest first. std::countr_zero
// compiles to one instruction on every x86-64.
template <class Visit>
void ForEachRow(const std::uint64_t* set, int words, Visit visit)
{
    for (int w = 0; w < words; ++w) {
        for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1) visit(64 * w + std::countr_zero(bits));
    }
}

// Every row of the set and the rows just above and below it, wrapping from
// the last row to row 0, into widened (which may not be the set itself).
// words is RowWords(height), known to a caller that can unroll the loop.
inline void WidenRows(const std::uint64_t* set, int height, int words, std::uint64_t* widened)
{
    const int last = words - 1;
    const std::uint64_t lastRow = (set[last] >> ((height - 1) % 64)) & 1;
    const std::uint64_t firstRow = set[0] & 1;
    for (int w = 0; w < words; ++w) {
        const std::uint64_t fromAbove = w > 0 ? set[w - 1] >> 63 : lastRow;
        const std::uint64_t fromBelow = w < last ? set[w + 1] << 63 : 0;
        widened[w] = set[w] | (set[w] << 1) | fromAbove | (set[w] >> 1) | fromBelow;
    }
    widened[last] = (widened[last] & LastWordRows(height)) | (firstRow << ((height - 1) % 64));
}

}  // namespace pelik
