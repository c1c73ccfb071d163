#pragma once

// How many columns (width, x) and rows (height, y) an ocean has, and the
// sides the engine takes. A world's size is set when it is made; a caller
// that gives none gets the default 100 x 100.

#include <cstdint>

namespace pelik {

struct OceanSize {
    std::int32_t width = 100;
    std::int32_t height = 100;

    // Up to 65535 x 65535, more than a 32-bit count holds.
    constexpr std::int64_t Cells() const { return std::int64_t{width} * height; }

    friend bool operator==(const OceanSize&, const OceanSize&) = default;
};

inline constexpr OceanSize DefaultOceanSize{};

// Each side may be anything from 1 to 65535, the widest picture a GIF can
// hold at one pixel a cell; how many cells fit is the machine's business
// (see ocean_limits.h). Below 3 the wrapped neighbours repeat: with width 1
// a cell's left and right neighbours are its own column, and the rules are
// followed to the letter there too.
constexpr std::int32_t MinOceanSide = 1;
constexpr std::int32_t MaxOceanSide = 65535;

constexpr bool SidesInRange(OceanSize size)
{
    return size.width >= MinOceanSide && size.width <= MaxOceanSide && size.height >= MinOceanSide &&
           size.height <= MaxOceanSide;
}

// The size itself, or std::invalid_argument naming the side out of range
// (see SideProblem in ocean_limits.h).
OceanSize RequireSides(OceanSize size);

}  // namespace pelik
