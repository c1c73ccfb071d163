// The ocean's pixels: each cell's whole square in its kind's colour, x to
// the right and y downward, and water where a kind has no colour.

#include "sim/ocean_pixels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace pelik {
namespace {

Rgb PixelAt(const std::vector<std::uint8_t>& pixels, int x, int y)
{
    const auto at = static_cast<std::size_t>((y * PictureSide + x) * PixelBytes);
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

TEST(OceanPixels, EachCellIsASquareOfItsKindsColour)
{
    auto world = std::make_unique<OceanWorld>();
    world->grids.SetCurrent(99, 0, {Fish, 0, 0});    // top right
    world->grids.SetCurrent(0, 99, {Shark, 0, 3});   // bottom left
    world->grids.SetCurrent(1, 0, {Shark, 0, 0});    // beside the top left corner
    world->grids.SetCurrent(50, 51, {Empty, 4, 2});  // leftovers in an empty cell
    world->grids.SetCurrent(20, 30, {7, 0, 0});      // a kind no run stores
    const std::vector<std::uint8_t> pixels = OceanPixels(world->grids.CurrentView());
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(PictureSide * PictureSide * PixelBytes));
    int wrong = 0;
    for (int x = 0; x < PictureSide; ++x) {
        for (int y = 0; y < PictureSide; ++y) {
            const int cellX = x / CellPixels;
            const int cellY = y / CellPixels;
            Rgb expected = WaterColor;
            if (cellX == 99 && cellY == 0) expected = FishColor;
            if ((cellX == 0 && cellY == 99) || (cellX == 1 && cellY == 0)) expected = SharkColor;
            if (PixelAt(pixels, x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << ',' << y << " has the wrong colour";
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace pelik
