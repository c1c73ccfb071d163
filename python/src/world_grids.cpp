#include "python/src/world_grids.h"

namespace pelik::python {
namespace {

// The only place that reads the world's grids directly, so that a change in
// how the world keeps its cells touches this function alone.
std::int32_t FieldAt(const OceanWorld& world, GridField field, int x, int y)
{
    const Cell& cell = world.current[x][y];
    switch (field) {
        case GridField::Kind: return cell.kind;
        case GridField::BreedTimer: return cell.breedTimer;
        case GridField::Stomach: return cell.stomach;
        case GridField::Priority: return world.priorities[x][y];
    }
    return 0;
}

}  // namespace

py::array_t<std::int32_t> GridArray(const OceanWorld& world, GridField field)
{
    py::array_t<std::int32_t> array({OceanSize, OceanSize});
    auto cells = array.mutable_unchecked<2>();
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) cells(x, y) = FieldAt(world, field, x, y);
    }
    array.attr("flags").attr("writeable") = false;
    return array;
}

OceanGrid CurrentCells(const OceanWorld& world)
{
    OceanGrid grid;
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            grid[x][y] = {FieldAt(world, GridField::Kind, x, y), FieldAt(world, GridField::BreedTimer, x, y),
                          FieldAt(world, GridField::Stomach, x, y)};
        }
    }
    return grid;
}

}  // namespace pelik::python
