/*
 * Puts the stored state of one cell into a single line of text, read straight from the current
 * grid and the table of birth priorities.
 */
#include "ui/cell_description.h"

#include <array>

namespace pelik {
namespace {

std::string KindName(std::int32_t kind)
{
    constexpr std::array<const char*, 3> Names{"water", "fish", "shark"};
    // The kind is the index into Names, so their order must follow the kinds' values; a number
    // outside the range is shown as it is, for example "kind 7".
    if (kind >= Empty && kind <= Shark) return Names[static_cast<std::size_t>(kind)];
    return "kind " + std::to_string(kind);
}

}  // namespace

std::string DescribeCell(const OceanWorld& world, int x, int y)
{
    const Cell cell = world.grids.Current(x, y);
    return "Cell (" + std::to_string(x) + ", " + std::to_string(y) + "): " + KindName(cell.kind) +
           ", breed timer " + std::to_string(cell.breedTimer) + ", stomach " + std::to_string(cell.stomach) +
           ", birth priority " + std::to_string(world.priorities[x][y]);
}

}  // namespace pelik
