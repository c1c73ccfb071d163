#pragma once

// The ocean's constants and the plain value types every part shares: a
// cell, the parameters, and a whole grid of cells as an array (for copies,
// files and tests; the world keeps its grids in a layout of its own).

#include <array>
#include <cstdint>

namespace pelik {

constexpr int OceanSize = 100;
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
using OceanGrid = std::array<std::array<Cell, OceanSize>, OceanSize>;
using PriorityGrid = std::array<std::array<std::int32_t, OceanSize>, OceanSize>;

struct SimParams {
    std::int32_t FishBeginPop = 150;
    std::int32_t FishGestation = 5;
    std::int32_t SharksBeginPop = 90;
    std::int32_t SharksGestation = 10;
    std::int32_t SharksStomachSize = 10;
    // The ocean's size, which Initialize gives the world, as Put in Fish
    // puts in FishBeginPop: a change takes effect at the next Initialize.
    std::int32_t Width = 100;
    std::int32_t Height = 100;

    friend bool operator==(const SimParams&, const SimParams&) = default;
};

// Maps -1 to 99 and 100 to 0 so that the ocean is a torus.
constexpr int WrapCoordinate(int value)
{
    if (value < 0) return OceanSize - 1;
    if (value >= OceanSize) return 0;
    return value;
}

}  // namespace pelik
