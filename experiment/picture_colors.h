#pragma once

// The ocean's picture as indices into its three colours, one a cell: what
// the picture files store, each with a palette, in place of three bytes a
// pixel. Both the PNG and the GIF take their palette and indices from here.

#include "sim/ocean_palette.h"
#include "sim/ocean_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pelik::experiment {

// The palette's order is part of the files' bytes.
inline constexpr std::array<Rgb, 3> PictureColors{WaterColor, FishColor, SharkColor};

// Each cell's index in PictureColors, x fastest, rows from the top.
std::vector<std::uint8_t> IndexedCells(const OceanView& grid);

}  // namespace pelik::experiment
