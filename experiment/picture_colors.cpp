/*
 * Turns an ocean view into one byte a cell, by painting each cell's kind and looking that colour
 * up in PictureColors; a colour missing from the palette throws.
 */
#include "experiment/picture_colors.h"

#include "sim/ocean_pixels.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace pelik::experiment {

std::vector<std::uint8_t> IndexedCells(const OceanView& grid)
{
    const auto width = static_cast<std::size_t>(grid.Width());
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(grid.Size().Cells()));
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            const Rgb color = PaintedColor(grid.Kind(x, y));
            const auto* found = std::find(PictureColors.begin(), PictureColors.end(), color);
            if (found == PictureColors.end())
                throw std::logic_error("the ocean has a colour the files have not");
            // The index is the distance from the palette's start. In an ocean 5 wide, cell (2, 3)
            // lands at 3 * 5 + 2 = 17.
            indices[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(found - PictureColors.begin());
        }
    }
    return indices;
}

}  // namespace pelik::experiment
