#pragma once

#include "forms/canvas.h"
#include "sim/ocean_world.h"

namespace pelik {

// Where the picture sits in the client area and how big a cell is drawn.
constexpr int OceanPictureLeft = 10;
constexpr int OceanPictureTop = 10;
constexpr int CellPixels = 3;

// Paints every cell of grid as a 3 x 3 square: aqua water, blue fish, red
// sharks, x to the right and y downward. A cell of any other kind is left
// as it was.
void DrawOcean(forms::TCanvas& canvas, const OceanGrid& grid);

}  // namespace pelik
