#pragma once

// The ocean as the window draws it, as a picture file: 300 x 300 pixels,
// each cell a 3 x 3 square, x to the right and y downward; aqua water,
// blue fish, red sharks.

#include "sim/ocean_world.h"

#include <QImage>

#include <iosfwd>

namespace pelik::runner {

inline constexpr int ImageCellPixels = 3;

// Only the three kinds occur in a run; anything else is drawn as water.
QImage OceanImage(const OceanGrid& grid);

// The picture as PNG bytes; false when encoding or the stream failed.
bool WritePng(const OceanGrid& grid, std::ostream& png);

}  // namespace pelik::runner
