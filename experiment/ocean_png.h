#pragma once

// The ocean as the window draws it, as a PNG file: a square of the ocean's
// colour per cell, x to the right and y downward, cellPixels pixels a side
// (3, as the window draws a cell; 1 for a large ocean), each of those
// pixels drawn as a square of scale x scale pixels.

#include "sim/ocean_palette.h"
#include "sim/ocean_world.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace pelik::experiment {

// The file's bytes; nothing when they could not be encoded.
std::optional<std::string> OceanPng(const OceanView& grid, int scale = 1, int cellPixels = CellPixels);

// The file written to png; false when encoding or the stream failed.
bool WritePng(const OceanView& grid, std::ostream& png, int scale = 1, int cellPixels = CellPixels);

}  // namespace pelik::experiment
