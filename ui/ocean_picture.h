#pragma once

#include "forms/canvas.h"
#include "sim/ocean_world.h"
#include "ui/cell_place.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace pelik {

// Paints every cell of grid as a square of the ocean's palette, x to the
// right and y downward, at the picture's place in the client area. A cell
// of a kind without a colour is left as it was.
void DrawOcean(forms::TCanvas& canvas, const OceanView& grid);

// Paints the one cell's square, as DrawOcean does.
void DrawCell(forms::TCanvas& canvas, const OceanView& grid, CellPlace cell);

// The cell whose square holds a point of the client area, or nothing
// outside the picture; and the square of a cell.
std::optional<CellPlace> CellAtPoint(QPoint client);
// The cell nearest to the point: its own inside the picture, one on the
// picture's edge outside it.
CellPlace NearestCell(QPoint client);
QRect SquareOfCell(CellPlace cell);

}  // namespace pelik
