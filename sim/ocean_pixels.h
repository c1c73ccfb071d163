#pragma once

// The ocean as a picture's pixels, as the window paints it and every file
// shows it: a square of the palette's colour per cell, x to the right and y
// downward. Plain bytes, for any encoder or array to take.

#include "sim/ocean_palette.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <vector>

namespace pelik {

// Three bytes a pixel (red, green, blue), the picture's width in pixels a
// row, its height in rows from the top (PictureOf).
inline constexpr int PixelBytes = 3;

// The colour of a cell's whole square: its kind's, or open water for a kind
// that has none.
constexpr Rgb PaintedColor(std::int32_t kind) { return ColorOfKind(kind).value_or(WaterColor); }

// cellPixels pixels a side for each cell: 3 as the window draws them, 1 for
// a large ocean drawn a pixel a cell.
std::vector<std::uint8_t> OceanPixels(const OceanView& grid, int cellPixels = CellPixels);

}  // namespace pelik
