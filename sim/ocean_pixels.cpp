#include "sim/ocean_pixels.h"

#include <cstddef>

namespace pelik {
namespace {

void FillSquare(std::vector<std::uint8_t>& pixels, int x, int y, const Rgb& color)
{
    for (int row = y * CellPixels; row < (y + 1) * CellPixels; ++row) {
        for (int column = x * CellPixels; column < (x + 1) * CellPixels; ++column) {
            const auto at = static_cast<std::size_t>((row * PictureSide + column) * PixelBytes);
            pixels[at] = color.red;
            pixels[at + 1] = color.green;
            pixels[at + 2] = color.blue;
        }
    }
}

}  // namespace

// Open water first: a kind without a colour leaves its square as water.
std::vector<std::uint8_t> OceanPixels(const OceanView& grid)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(PictureSide * PictureSide * PixelBytes));
    for (std::size_t at = 0; at < pixels.size(); at += PixelBytes) {
        pixels[at] = WaterColor.red;
        pixels[at + 1] = WaterColor.green;
        pixels[at + 2] = WaterColor.blue;
    }
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            if (const auto color = ColorOfKind(grid.Kind(x, y))) FillSquare(pixels, x, y, *color);
        }
    }
    return pixels;
}

}  // namespace pelik
