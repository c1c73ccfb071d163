#pragma once

// The ocean as the window draws it, as a picture file: a square of the
// ocean's palette per cell, x to the right and y downward, each of the
// window's pixels drawn as a square of scale x scale pixels.

#include "sim/ocean_world.h"

#include <QImage>

#include <iosfwd>

namespace pelik::runner {

QImage OceanImage(const OceanView& grid, int scale = 1);

// The picture as PNG bytes; false when encoding or the stream failed.
bool WritePng(const OceanView& grid, std::ostream& png, int scale = 1);

}  // namespace pelik::runner
