#pragma once

// How the picture files draw the ocean: a cell is CellPixels pixels a side
// as the window draws it (3), or fewer for a large ocean (1: a pixel a
// cell), and each of those pixels a square of Scale x Scale. The scale is
// bounded, since one frame of a 100 x 100 ocean at the largest is already
// 3,000 x 3,000 pixels.

#include <cstdint>

namespace pelik::experiment {

inline constexpr std::int32_t MinPictureScale = 1;
inline constexpr std::int32_t MaxPictureScale = 10;
inline constexpr std::int32_t MinCellPixels = 1;
inline constexpr std::int32_t MaxCellPixels = 3;

}  // namespace pelik::experiment
