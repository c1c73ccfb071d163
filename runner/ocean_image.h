#pragma once

// The ocean as the window draws it, as a picture file: a square of the
// ocean's palette per cell, x to the right and y downward.

#include "sim/ocean_world.h"

#include <QImage>

#include <iosfwd>

namespace pelik::runner {

QImage OceanImage(const OceanView& grid);

// The picture as PNG bytes; false when encoding or the stream failed.
bool WritePng(const OceanView& grid, std::ostream& png);

}  // namespace pelik::runner
