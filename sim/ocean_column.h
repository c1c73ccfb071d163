#pragma once

// One column of a grid as the step wants it: the kinds as bytes with the
// wrapped rows repeated at both ends, so the three rows around any cell lie
// side by side, and the 32-bit fields apart. Beside it, kept in a small
// table of their own, the rows of fish and of sharks as bit sets.

#include "sim/ocean_types.h"
#include "sim/row_set.h"

#include <cstdint>

namespace pelik {

struct OceanColumn {
    // kinds[y + 1] is row y; kinds[0] repeats row 99 and kinds[101] row 0.
    // Two more bytes let the step read four kinds at once from any row.
    static constexpr int KindBytes = OceanSize + 4;

    std::int8_t kinds[KindBytes];
    std::int32_t breedTimers[OceanSize];  // a fish's is kept relative to the grid's age epoch
    std::int32_t stomachs[OceanSize];

    std::int32_t Kind(int y) const { return kinds[y + 1]; }

    Cell Read(int y, std::uint32_t fishEpoch) const
    {
        const std::int32_t kind = Kind(y);
        const std::int32_t timer = kind == Fish ? Absolute(breedTimers[y], fishEpoch) : breedTimers[y];
        return Cell{kind, timer, stomachs[y]};
    }

    static std::int32_t Relative(std::int32_t timer, std::uint32_t epoch)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(timer) - epoch);
    }

    static std::int32_t Absolute(std::int32_t stored, std::uint32_t epoch)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) + epoch);
    }
};

// The rows of a column that hold fish and sharks.
struct ColumnRows {
    RowSet fish;
    RowSet sharks;
};

// Kinds are stored as bytes: every kind a world holds, and any value in
// -128..127, reads back exactly.
inline void SetKind(OceanColumn& column, ColumnRows& rows, int y, std::int32_t kind)
{
    const auto byte = static_cast<std::int8_t>(kind);
    column.kinds[y + 1] = byte;
    if (y == 0) column.kinds[OceanSize + 1] = byte;
    if (y == OceanSize - 1) column.kinds[0] = byte;
    rows.fish.Erase(y);
    rows.sharks.Erase(y);
    if (byte == Fish) rows.fish.Insert(y);
    if (byte == Shark) rows.sharks.Insert(y);
}

// fishEpoch is what a fish's stored timer is relative to.
inline void WriteCell(OceanColumn& column, ColumnRows& rows, int y, const Cell& cell, std::uint32_t fishEpoch)
{
    SetKind(column, rows, y, cell.kind);
    column.breedTimers[y] =
        cell.kind == Fish ? OceanColumn::Relative(cell.breedTimer, fishEpoch) : cell.breedTimer;
    column.stomachs[y] = cell.stomach;
}

// A cell whose commit changes nothing while no turn writes into it: no
// creature but fish and sharks, no fish with a stomach, and no leftovers in
// the water. Sharks always take a turn, so any values of theirs are fine.
constexpr bool IsSettledCell(const Cell& cell)
{
    switch (cell.kind) {
        case Empty: return cell.breedTimer == 0 && cell.stomach == 0;
        case Fish: return cell.stomach == 0;
        case Shark: return true;
        default: return false;
    }
}

}  // namespace pelik
