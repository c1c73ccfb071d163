#pragma once

#include "forms/canvas.h"
#include "sim/ocean_world.h"
#include "ui/cell_place.h"
#include "ui/picture_view.h"

namespace pelik {

// Paints the grid as the view shows it: each cell a block of the ocean's
// palette, x to the right and y downward, and the area's margins beside a
// narrower ocean in the background colour. A cell of a kind without a
// colour is left as it was.
void DrawOcean(forms::TCanvas& canvas, const PictureView& view, const OceanView& grid,
               forms::TColor background);

// Paints the pixels that show the one cell, as DrawOcean does.
void DrawCell(forms::TCanvas& canvas, const PictureView& view, const OceanView& grid, CellPlace cell);

}  // namespace pelik
