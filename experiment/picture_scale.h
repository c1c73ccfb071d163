#pragma once

// How many times bigger than the window's picture the picture files may
// draw the ocean: each pixel of the 300 x 300 picture becomes a
// square of Scale x Scale. Bounded, since one frame of the largest scale is
// already 3,000 x 3,000 pixels.

#include <cstdint>

namespace pelik::experiment {

inline constexpr std::int32_t MinPictureScale = 1;
inline constexpr std::int32_t MaxPictureScale = 10;

}  // namespace pelik::experiment
