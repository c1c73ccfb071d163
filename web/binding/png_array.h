#pragma once

// The core's PNG of an ocean as a Uint8Array the page can download.

#include "sim/ocean_grids.h"

#include <emscripten/val.h>

namespace pelik::web {

// Throws when the picture could not be encoded.
emscripten::val PngArray(const OceanView& grid);

}  // namespace pelik::web
