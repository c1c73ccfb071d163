#pragma once

// Small helpers for hand-made ocean fixtures. They compute what the tests
// expect from first principles (plain modular arithmetic on a separate
// engine), never by calling the code under test.

#include "sim/ocean_world.h"
#include "tests/sim/reference_model.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>

namespace pelik::testing {

// A world of about 230 KB at 100 x 100: always on the heap. Priorities
// start all zero.
inline std::unique_ptr<OceanWorld> MakeWorld(const SimParams& params = {}, OceanSize size = DefaultOceanSize)
{
    auto world = std::make_unique<OceanWorld>(size);
    world->params = params;
    world->params.Width = size.width;  // the world's own size, which Initialize keeps
    world->params.Height = size.height;
    return world;
}

inline void Put(OceanWorld& world, int x, int y, std::int32_t kind, std::int32_t breedTimer,
                std::int32_t stomach = 0)
{
    world.grids.SetCurrent(x, y, Cell{kind, breedTimer, stomach});
}

inline OceanGrid CurrentGrid(const OceanWorld& world) { return ToGrid(world.grids.CurrentView()); }
inline OceanGrid NextGrid(const OceanWorld& world) { return ToGrid(world.grids.NextView()); }

// The same world as plain arrays, for the reference model.
inline std::unique_ptr<ModelWorld> ModelOf(const OceanWorld& world)
{
    auto model = std::make_unique<ModelWorld>(world.Size());
    model->current = CurrentGrid(world);
    model->next = NextGrid(world);
    model->priorities = world.priorities;
    model->params = world.params;
    model->Iterations = world.Iterations;
    model->random = world.random;
    return model;
}

// The expected draw: engine output without its lowest bit, then the
// remainder by |n| computed in 64 bits; 0 and no draw when n is 0.
inline std::int32_t ExpectedDraw(std::mt19937& engine, std::int32_t n)
{
    if (n == 0) return 0;
    const std::int64_t r = engine() / 2;
    return static_cast<std::int32_t>(r % std::llabs(static_cast<std::int64_t>(n)));
}

using Coordinates = std::pair<int, int>;

// Neighbours of (x, y) in visiting order: column x-1, x, x+1, each with rows
// y-1, y, y+1, the centre left out; coordinates taken modulo the ocean size.
inline std::array<Coordinates, 8> NeighbourCells(int x, int y, OceanSize size = DefaultOceanSize)
{
    std::array<Coordinates, 8> cells{};
    int k = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            cells[k++] = {(x + dx + size.width) % size.width, (y + dy + size.height) % size.height};
        }
    }
    return cells;
}

inline int CountKind(const OceanGrid& grid, std::int32_t kind)
{
    int count = 0;
    for (const Cell& cell : grid.Values()) count += cell.kind == kind ? 1 : 0;
    return count;
}

inline bool IsAllZero(const OceanGrid& grid)
{
    for (const Cell& cell : grid.Values()) {
        if (cell != Cell{}) return false;
    }
    return true;
}

}  // namespace pelik::testing
