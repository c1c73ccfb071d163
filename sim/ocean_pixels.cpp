/*
 * Renders a grid view into one flat byte buffer, a square per cell; the squares tile the picture
 * exactly, so every byte is written once.
 */
#include "sim/ocean_pixels.h"

#include <cstddef>

namespace pelik {
namespace {

void FillSquare(std::vector<std::uint8_t>& pixels, int x, int y, const Rgb& color)
{
    for (int row = y * CellPixels; row < (y + 1) * CellPixels; ++row) {
        for (int column = x * CellPixels; column < (x + 1) * CellPixels; ++column) {
            // Cell (1, 2) covers rows 6 to 8 and columns 3 to 5, so its first byte is (6 * 300 +
            // 3) * 3 = 5409.
            const auto at = static_cast<std::size_t>((row * PictureSide + column) * PixelBytes);
            pixels[at] = color.red;
            pixels[at + 1] = color.green;
            pixels[at + 2] = color.blue;
        }
    }
}

}  // namespace

std::vector<std::uint8_t> OceanPixels(const OceanView& grid)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(PictureSide * PictureSide * PixelBytes));
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) FillSquare(pixels, x, y, PaintedColor(grid.Kind(x, y)));
    }
    return pixels;
}

}  // namespace pelik
