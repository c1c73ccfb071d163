// The PNG picture read back by libpng, an independent decoder: the window's
// pixels at every scale, rows packed two bits a pixel with the last byte
// padded, the chunks a palette image needs and no others, and the same
// bytes for the same world on every build.

#include "experiment/experiment.h"
#include "experiment/ocean_png.h"
#include "experiment/picture_colors.h"
#include "experiment/png_file.h"
#include "sim/generation_step.h"
#include "sim/ocean_pixels.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows from the top
};

// libpng checks the signature, every chunk's CRC-32 and the zlib stream.
std::optional<Decoded> DecodeRgb(const std::string& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        ADD_FAILURE() << image.message;
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    Decoded decoded{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << image.message;
        return std::nullopt;
    }
    return decoded;
}

// The window's picture, each pixel made a square of scale x scale.
std::vector<std::uint8_t> ScaledPixels(const OceanView& grid, int scale)
{
    const std::vector<std::uint8_t> pixels = OceanPixels(grid);
    const int side = PictureSide * scale;
    std::vector<std::uint8_t> scaled;
    scaled.reserve(static_cast<std::size_t>(side * side * PixelBytes));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto at = static_cast<std::size_t>(((y / scale) * PictureSide + x / scale) * PixelBytes);
            scaled.insert(scaled.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at),
                          pixels.begin() + static_cast<std::ptrdiff_t>(at + PixelBytes));
        }
    }
    return scaled;
}

std::unique_ptr<OceanWorld> SteppedWorld(std::uint32_t seed, int generations)
{
    auto world = RandomlyFilledWorld(SimParams{}, seed);
    for (int g = 0; g < generations; ++g) StepGeneration(*world);
    return world;
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes.at(at + k));
    return value;
}

// The chunks' types in order, after the signature, each checked against its
// CRC-32 (libpng's reader of whole images stops before IEND's).
std::vector<std::string> ChunkTypes(const std::string& png)
{
    std::vector<std::string> types;
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = BigEndianAt(png, at);
        const std::string typeAndData = png.substr(at + 4, 4 + std::size_t{length});
        types.push_back(typeAndData.substr(0, 4));
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                               static_cast<uInt>(typeAndData.size()));
        EXPECT_EQ(BigEndianAt(png, at + 8 + length), crc) << types.back();
        at += 12 + std::size_t{length};
    }
    return types;
}

TEST(Png, DecodesToTheWindowsPixelsAtEveryScale)
{
    auto corners = std::make_unique<OceanWorld>();
    corners->grids.SetCurrent(99, 0, {Fish, 0, 0});   // top right
    corners->grids.SetCurrent(0, 99, {Shark, 0, 3});  // bottom left
    corners->grids.SetCurrent(1, 0, {Shark, 0, 0});
    corners->grids.SetCurrent(50, 51, {Empty, 4, 2});  // leftovers in an empty cell draw as water
    corners->grids.SetCurrent(20, 30, {7, 0, 0});      // a kind no run stores draws as water too
    const auto run = SteppedWorld(7, 60);
    const auto crowded = SteppedWorld(31337, 3);
    for (const OceanWorld* world : {corners.get(), run.get(), crowded.get()}) {
        for (const int scale : {1, 2, 3, 10}) {
            SCOPED_TRACE(scale);
            const std::optional<std::string> png = OceanPng(world->grids.CurrentView(), scale);
            ASSERT_TRUE(png);
            const auto decoded = DecodeRgb(*png);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->width, static_cast<std::uint32_t>(PictureSide * scale));
            EXPECT_EQ(decoded->height, static_cast<std::uint32_t>(PictureSide * scale));
            EXPECT_TRUE(decoded->rgb == ScaledPixels(world->grids.CurrentView(), scale));
        }
    }
}

TEST(Png, PacksRowsOfAnyWidthTwoBitsAPixel)
{
    constexpr Rgb Colors[] = {{1, 2, 3}, {250, 0, 7}, {0, 128, 255}, {9, 9, 9}};
    for (const std::uint32_t width : {1u, 3u, 4u, 5u, 7u, 9u}) {
        SCOPED_TRACE(width);
        const std::uint32_t height = 3;
        std::string rows(PngRowBytes(width) * height, '\0');
        std::vector<std::uint8_t> expected;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const unsigned index = (x * 3 + y) % 4;
                auto& byte = reinterpret_cast<unsigned char&>(rows[y * PngRowBytes(width) + x / 4]);
                byte = static_cast<unsigned char>(byte | index << (6 - 2 * (x % 4)));
                expected.insert(expected.end(), {Colors[index].red, Colors[index].green, Colors[index].blue});
            }
        }
        const auto png = PngBytes({width, height, Colors, rows});
        ASSERT_TRUE(png);
        const auto decoded = DecodeRgb(*png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, width);
        EXPECT_TRUE(decoded->rgb == expected);
    }
}

TEST(Png, HoldsAPaletteOfTwoBitsAndNoOtherChunk)
{
    const auto world = SteppedWorld(7, 60);
    const std::optional<std::string> png = OceanPng(world->grids.CurrentView());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(ChunkTypes(*png), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // IHDR's data: width, height, then bit depth 2 and colour type 3 (a palette).
    EXPECT_EQ(png->substr(16, 10), std::string("\0\0\x01\x2c\0\0\x01\x2c\x02\x03", 10));
    // PLTE: water, fish and sharks, in the order the GIF's palette has them too.
    EXPECT_EQ(png->substr(41, 9), std::string("\x00\xff\xff\x00\x00\xff\xff\x00\x00", 9));
}

// The web page compiles this encoder against another deflate; both must
// give these bytes. A change of level, filter or chunk shows here first.
TEST(Png, TheSameWorldGivesTheSameBytes)
{
    const auto world = SteppedWorld(7, 60);
    const std::optional<std::string> png = OceanPng(world->grids.CurrentView());
    ASSERT_TRUE(png);
    EXPECT_EQ(OceanPng(world->grids.CurrentView()), png);
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png->data()), static_cast<uInt>(png->size()));
    EXPECT_EQ(png->size(), 722u);
    EXPECT_EQ(crc, 0x26e08450u);
}

}  // namespace
}  // namespace pelik::experiment
