// The ocean's pixels: each cell's whole square in its kind's colour, x to
// the right and y downward, and water where a kind has no colour.

#include "sim/ocean_pixels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <stdexcept>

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

// Any ocean is width x 3 by height x 3 pixels, or a pixel a cell, x across
// and y down; a 100 x 100 one fills the window's picture area.
struct PictureCase {
    OceanSize size;
    int cellPixels;
};

class OceanPixelsAtSize : public ::testing::TestWithParam<PictureCase> {};

TEST_P(OceanPixelsAtSize, EachCellIsASquareOfItsKindsColour)
{
    const auto [size, cellPixels] = GetParam();
    auto world = std::make_unique<OceanWorld>(size);
    for (int x = 0; x < size.width; ++x) {
        for (int y = 0; y < size.height; ++y) world->grids.SetCurrent(x, y, {(x * 7 + y * 3) % 4, 0, 0});
    }
    const PictureSize picture = PictureOf(size, cellPixels);
    ASSERT_EQ(picture, (PictureSize{size.width * cellPixels, size.height * cellPixels}));
    const std::vector<std::uint8_t> pixels = OceanPixels(world->grids.CurrentView(), cellPixels);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(picture.width) * picture.height * PixelBytes);
    int wrong = 0;
    for (int px = 0; px < picture.width; ++px) {
        for (int py = 0; py < picture.height; ++py) {
            const auto at = (static_cast<std::size_t>(py) * picture.width + px) * PixelBytes;
            const Rgb shown{pixels[at], pixels[at + 1], pixels[at + 2]};
            const int kind = (px / cellPixels * 7 + py / cellPixels * 3) % 4;
            if (shown != PaintedColor(kind) && ++wrong <= 5) ADD_FAILURE() << "pixel " << px << ',' << py;
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OceanPixelsAtSize,
                         ::testing::Values(PictureCase{{7, 13}, 3}, PictureCase{{13, 7}, 3},
                                           PictureCase{{1, 1}, 3}, PictureCase{{250, 40}, 1},
                                           PictureCase{{100, 100}, 1}, PictureCase{{2, 3}, 5}));

TEST(OceanPixels, DefaultOceanFillsThePictureArea)
{
    EXPECT_EQ(PictureOf(DefaultOceanSize), (PictureSize{PictureSide, PictureSide}));
    EXPECT_EQ(PictureSide, 300);
    EXPECT_THROW(OceanPixels(OceanWorld{}.grids.CurrentView(), 0), std::invalid_argument);
}

}  // namespace
}  // namespace pelik
