#pragma once

// The colours that tell the points of a plot apart, in the order points
// take them: Paul Tol's "muted" scheme, chosen to stay distinct for readers
// with any common colour-vision deficiency, and dark enough on white for a
// line. The runner's plots and Python's both read this table. The ocean's
// own colours, in sim/ocean_palette.h, are a different matter: they are
// what the window paints.

#include "sim/ocean_palette.h"

#include <array>

namespace pelik::experiment {

inline constexpr std::array<Rgb, 9> PlotColors{{
    {0x33, 0x22, 0x88},  // indigo
    {0x88, 0xcc, 0xee},  // cyan
    {0x44, 0xaa, 0x99},  // teal
    {0x11, 0x77, 0x33},  // green
    {0x99, 0x99, 0x33},  // olive
    {0xdd, 0xcc, 0x77},  // sand
    {0xcc, 0x66, 0x77},  // rose
    {0x88, 0x22, 0x55},  // wine
    {0xaa, 0x44, 0x99},  // purple
}};

}  // namespace pelik::experiment
