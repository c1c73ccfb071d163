#pragma once

// The ocean as a picture's pixels, as the window paints it and every file
// shows it: a square of the palette's colour per cell, x to the right and y
// downward. Plain bytes, for any encoder or array to take.

#include "sim/ocean_palette.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <vector>

namespace pelik {

// Three bytes a pixel (red, green, blue), PictureSide pixels a row,
// PictureSide rows from the top.
inline constexpr int PixelBytes = 3;

// The colour of a cell's whole square: its kind's, or open water for a kind
// that has none.
constexpr Rgb PaintedColor(std::int32_t kind) { return ColorOfKind(kind).value_or(WaterColor); }

std::vector<std::uint8_t> OceanPixels(const OceanView& grid);

}  // namespace pelik
