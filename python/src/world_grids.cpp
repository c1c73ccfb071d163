#include "python/src/world_grids.h"

namespace pelik::python {
namespace {

// FieldAt and CurrentView are the binding's only readers of the world's
// grids, so that a change in how the world keeps its cells touches them alone.
std::int32_t FieldAt(const OceanWorld& world, GridField field, int x, int y)
{
    const Cell cell = world.grids.Current(x, y);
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
    py::array_t<std::int32_t> array({world.Width(), world.Height()});
    auto cells = array.mutable_unchecked<2>();
    for (int x = 0; x < world.Width(); ++x) {
        for (int y = 0; y < world.Height(); ++y) cells(x, y) = FieldAt(world, field, x, y);
    }
    array.attr("flags").attr("writeable") = false;
    return array;
}

OceanView CurrentView(const OceanWorld& world) { return world.grids.CurrentView(); }

}  // namespace pelik::python
