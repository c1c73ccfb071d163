/*
 * Copies the kind of each cell of an ocean view into a grid of bytes, column by column, so that
 * later readers need not go through the view.
 */
#include "experiment/kind_grid.h"

namespace pelik::experiment {
namespace {

// Apart, so that the bytes written are known not to be those read.
void CopyColumn(const OceanView& view, int x, int height, std::uint8_t* __restrict to)
{
    for (int y = 0; y < height; ++y) {
        const std::int32_t kind = view.Kind(x, y);
        to[y] = kind == Fish || kind == Shark ? static_cast<std::uint8_t>(kind) : std::uint8_t{0};
    }
}

}  // namespace

void CopyKinds(const OceanView& view, KindGrid& grid)
{
    grid.width = view.Width();
    grid.height = view.Height();
    // Keeps the memory when it is large enough; old bytes need no clearing, since the loop below
    // writes each cell.
    grid.kinds.resize(static_cast<std::size_t>(grid.Cells()));
    for (int x = 0; x < grid.width; ++x)
        CopyColumn(view, x, grid.height,
                   grid.kinds.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(grid.height));
}

KindGrid KindsOf(const OceanView& view)
{
    KindGrid grid;
    CopyKinds(view, grid);
    return grid;
}

}  // namespace pelik::experiment
