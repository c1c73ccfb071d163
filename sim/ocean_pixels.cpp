/*
 * Turns a grid into the bytes of its picture: the buffer is sized for the whole picture, filled
 * one cell square at a time, and moved out to the caller.
 */
#include "sim/ocean_pixels.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

namespace pelik {
namespace {

class PixelRows {
public:
    PixelRows(PictureSize picture, int cellPixels)
        : width_(static_cast<std::size_t>(picture.width)),
          cellPixels_(cellPixels),
          pixels_(width_ * static_cast<std::size_t>(picture.height) * PixelBytes)
    {
    }

    void FillSquare(int x, int y, const Rgb& color)
    {
        for (int row = y * cellPixels_; row < (y + 1) * cellPixels_; ++row) {
            for (int column = x * cellPixels_; column < (x + 1) * cellPixels_; ++column) {
                // Counted in size_t, since the byte offset in a large picture can pass what an int
                // holds. With width_ 6, row 1 and column 4 give (1 * 6 + 4) * 3 = 30.
                const std::size_t at =
                    (static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(column)) * PixelBytes;
                pixels_[at] = color.red;
                pixels_[at + 1] = color.green;
                pixels_[at + 2] = color.blue;
            }
        }
    }

    std::vector<std::uint8_t> Take() && { return std::move(pixels_); }

private:
    std::size_t width_;
    int cellPixels_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace

std::vector<std::uint8_t> OceanPixels(const OceanView& grid, int cellPixels)
{
    // Must come before the buffer is sized: a negative side cast to size_t would become a huge
    // count.
    if (cellPixels < 1) throw std::invalid_argument("a cell takes at least one pixel");
    PixelRows pixels(PictureOf(grid.Size(), cellPixels), cellPixels);
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) pixels.FillSquare(x, y, PaintedColor(grid.Kind(x, y)));
    }
    return std::move(pixels).Take();
}

}  // namespace pelik
