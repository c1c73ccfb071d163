#pragma once

#include "forms/canvas.h"
#include "sim/ocean_world.h"

namespace pelik {

// Paints every cell of grid as a square of the ocean's palette, x to the
// right and y downward, at the picture's place in the client area. A cell
// of a kind without a colour is left as it was.
void DrawOcean(forms::TCanvas& canvas, const OceanView& grid);

}  // namespace pelik
