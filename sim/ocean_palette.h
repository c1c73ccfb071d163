#pragma once

// How every picture of the ocean looks, in the window and in files alike:
// the colour of each kind of cell, the square a cell takes and where the
// picture sits in the window's client area. Plain numbers, no GUI types.

#include "sim/ocean_world.h"

#include <cstdint>
#include <optional>

namespace pelik {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb WaterColor{0, 255, 255};  // aqua
constexpr Rgb FishColor{0, 0, 255};     // blue
constexpr Rgb SharkColor{255, 0, 0};    // red

// A kind that no run stores has no colour: a painter leaves its square as
// it was, and a fresh picture starts as open water.
constexpr std::optional<Rgb> ColorOfKind(std::int32_t kind)
{
    switch (kind) {
        case Empty: return WaterColor;
        case Fish: return FishColor;
        case Shark: return SharkColor;
        default: return std::nullopt;
    }
}

// A cell's square, in pixels a side, unless a picture asks for another.
constexpr int CellPixels = 3;

// A picture of a whole ocean: width x 3 by height x 3 pixels as a rule.
struct PictureSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

constexpr PictureSize PictureOf(OceanSize size, int cellPixels = CellPixels)
{
    return PictureSize{size.width * cellPixels, size.height * cellPixels};
}

// The window's picture area, which a 100 x 100 ocean fills.
constexpr int PictureSide = PictureOf(DefaultOceanSize).width;
// The top-left pixel of the picture in the window's client area.
constexpr int PictureLeft = 10;
constexpr int PictureTop = 10;

}  // namespace pelik
