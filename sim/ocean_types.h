#pragma once

// The ocean's constants and the plain value types every part shares: a
// cell, the parameters, the ocean's size, and a whole grid of cells as an
// array (for copies, files and tests; the world keeps its grids in a layout
// of its own).

#include "sim/column_grid.h"

#include <cstdint>

namespace pelik {

constexpr std::int32_t PriorityRange = 1000;
constexpr std::int32_t FoodPerFish = 8;
constexpr std::int32_t SharkBreedStomachMin = 5;
constexpr std::int32_t NewbornStomachRange = 5;

enum CellKind : std::int32_t { Empty = 0, Fish = 1, Shark = 2 };

struct Cell {
    std::int32_t kind = Empty;
    std::int32_t breedTimer = 0;
    std::int32_t stomach = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// Indexed [x][y]: x is the column (drawn to the right), y the row (downward).
using OceanGrid = ColumnGrid<Cell>;
using PriorityGrid = ColumnGrid<std::int32_t>;

struct SimParams {
    std::int32_t FishBeginPop = 150;
    std::int32_t FishGestation = 5;
    std::int32_t SharksBeginPop = 90;
    std::int32_t SharksGestation = 10;
    std::int32_t SharksStomachSize = 10;
    // The ocean's size, which Initialize gives the world, as Put in Fish
    // puts in FishBeginPop: a change takes effect at the next Initialize.
    std::int32_t Width = DefaultOceanSize.width;
    std::int32_t Height = DefaultOceanSize.height;

    OceanSize Size() const { return {Width, Height}; }

    friend bool operator==(const SimParams&, const SimParams&) = default;
};

// Maps -1 to size - 1 and size to 0 so that the ocean is a torus; size is
// the ocean's width for columns and its height for rows.
constexpr int WrapCoordinate(int value, int size)
{
    if (value < 0) return size - 1;
    if (value >= size) return 0;
    return value;
}

}  // namespace pelik
