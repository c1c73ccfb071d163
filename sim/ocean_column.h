#pragma once

// One column of a grid as the step wants it: the kinds as bytes with the
// wrapped rows repeated at both ends, so the three rows around any cell lie
// side by side, and apart from them each cell's two 32-bit fields together,
// which a shark's turn reads and writes together. Beside it, kept in a table of
// their own, the rows of fish and of sharks as sets of rows (row_set.h).
// The grids own the storage; a column is a handle into it.

#include "sim/ocean_types.h"
#include "sim/row_set.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace pelik {

// A kind as the grids store it: a byte of a type of its own, not a char, so
// that the compiler knows a kind written cannot change anything else.
enum class KindByte : std::int8_t {};

constexpr KindByte ToKindByte(std::int32_t kind)
{
    return static_cast<KindByte>(static_cast<std::int8_t>(kind));
}
constexpr std::int32_t FromKindByte(KindByte kind) { return static_cast<std::int8_t>(kind); }

// kinds[y + 1] is row y; kinds[0] repeats the last row and kinds[height + 1]
// row 0. Two more bytes let the step read four kinds at once from any row.
constexpr std::size_t KindBytes(int height) { return static_cast<std::size_t>(height) + 4; }

struct CellFields {
    std::int32_t breedTimer = 0;  // a fish's is kept relative to the grid's age epoch
    std::int32_t stomach = 0;
};

template <class Byte, class Fields>
struct BasicColumn {
    Byte* kinds;
    Fields* fields;  // fields[y] is row y's

    // A column written through reads as a column viewed.
    operator BasicColumn<const Byte, const Fields>() const requires(!std::is_const_v<Byte>)
    {
        return {kinds, fields};
    }

    std::int32_t Kind(int y) const { return FromKindByte(kinds[y + 1]); }
    // The kind at kinds[index], index = y + 1 for row y.
    std::int32_t KindAt(int index) const { return FromKindByte(kinds[index]); }

    Cell Read(int y, std::uint32_t fishEpoch) const
    {
        const std::int32_t kind = Kind(y);
        const std::int32_t stored = fields[y].breedTimer;
        return Cell{kind, kind == Fish ? Absolute(stored, fishEpoch) : stored, fields[y].stomach};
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

using OceanColumn = BasicColumn<KindByte, CellFields>;
using ColumnView = BasicColumn<const KindByte, const CellFields>;

// The rows of a column that hold fish and sharks, RowWords(height) words each.
struct ColumnRows {
    std::uint64_t* fish;
    std::uint64_t* sharks;
};

// Kinds are stored as bytes: every kind a world holds, and any value in
// -128..127, reads back exactly.
inline void SetKind(const OceanColumn& column, const ColumnRows& rows, int height, int y, std::int32_t kind)
{
    const KindByte byte = ToKindByte(kind);
    column.kinds[y + 1] = byte;
    if (y == 0) column.kinds[height + 1] = byte;
    if (y == height - 1) column.kinds[0] = byte;
    const std::uint64_t bit = RowBit(y);
    std::uint64_t& fish = rows.fish[RowWord(y)];
    std::uint64_t& sharks = rows.sharks[RowWord(y)];
    fish = (fish & ~bit) | (byte == ToKindByte(Fish) ? bit : 0);
    sharks = (sharks & ~bit) | (byte == ToKindByte(Shark) ? bit : 0);
}

// fishEpoch is what a fish's stored timer is relative to.
inline void WriteCell(const OceanColumn& column, const ColumnRows& rows, int height, int y, const Cell& cell,
                      std::uint32_t fishEpoch)
{
    SetKind(column, rows, height, y, cell.kind);
    column.fields[y] = {
        cell.kind == Fish ? OceanColumn::Relative(cell.breedTimer, fishEpoch) : cell.breedTimer,
        cell.stomach};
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
