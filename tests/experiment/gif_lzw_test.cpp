// The animation's own LZW compressor against giflib's decoder: every image,
// of any length and any mix of pixels, comes back pixel for pixel, across
// the widening of the codes, the end code just after a widening, and the
// clear codes of a full table; and against giflib's own compressor.

#include "experiment/gif_lzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

struct Memory {
    std::string bytes;
    std::size_t read = 0;
};

int Write(GifFileType* file, const GifByteType* bytes, int count)
{
    static_cast<Memory*>(file->UserData)->bytes.append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

int Read(GifFileType* file, GifByteType* bytes, int count)
{
    auto& memory = *static_cast<Memory*>(file->UserData);
    const auto size =
        std::min<std::size_t>(static_cast<std::size_t>(count), memory.bytes.size() - memory.read);
    std::memcpy(bytes, memory.bytes.data() + memory.read, size);
    memory.read += size;
    return static_cast<int>(size);
}

// A GIF of one image, compressed by GifLzw or by giflib: one line, or lines
// of 1,000 pixels for the lengths a line of at most 65,535 cannot hold.
std::string ImageGif(std::vector<std::uint8_t> pixels, bool byGiflib = false)
{
    Memory memory;
    int error = 0;
    GifFileType* file = EGifOpen(&memory, Write, &error);
    GifColorType colors[4]{};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    const int width = pixels.size() > 10000 ? 1000 : static_cast<int>(pixels.size());
    const int height = static_cast<int>(pixels.size()) / width;
    EXPECT_EQ(std::size_t(width) * height, pixels.size());
    EXPECT_EQ(EGifPutScreenDesc(file, width, height, 8, 0, map), GIF_OK);
    GifFreeMapObject(map);
    EXPECT_EQ(EGifPutImageDesc(file, 0, 0, width, height, false, nullptr), GIF_OK);
    if (byGiflib) {
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(EGifPutLine(file, pixels.data() + y * width, width), GIF_OK);
    } else {
        GifLzw lzw;
        lzw.Put(pixels);
        const std::vector<std::uint8_t> blocks = lzw.Finish();
        for (std::size_t at = 0; at < blocks.size(); at += std::size_t{blocks[at]} + 1)
            EXPECT_EQ(EGifPutCodeNext(file, &blocks[at]), GIF_OK);
        EXPECT_EQ(EGifPutCodeNext(file, nullptr), GIF_OK);
    }
    EGifCloseFile(file, &error);
    return memory.bytes;
}

std::vector<std::uint8_t> Decoded(const std::string& gif)
{
    Memory memory{gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&memory, Read, &error);
    if (file == nullptr) return {};
    std::vector<std::uint8_t> pixels;
    if (DGifSlurp(file) == GIF_OK && file->ImageCount == 1) {
        const SavedImage& image = file->SavedImages[0];
        pixels.assign(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
    } else {
        ADD_FAILURE() << "giflib cannot read it: " << GifErrorString(file->Error);
    }
    DGifCloseFile(file, &error);
    return pixels;
}

struct PixelsCase {
    const char* name;
    std::size_t longest;
    std::uint8_t (*pixel)(std::mt19937& random, std::size_t k);
};

TEST(GifLzw, EveryImageComesBackWhole)
{
    const PixelsCase cases[] = {
        {"random", 600, [](std::mt19937& random, std::size_t) { return std::uint8_t(random() % 4); }},
        {"one value", 600, [](std::mt19937&, std::size_t) { return std::uint8_t{3}; }},
        {"rising", 600, [](std::mt19937&, std::size_t k) { return std::uint8_t(k % 4); }},
        {"runs", 600,
         [](std::mt19937& random, std::size_t k) { return std::uint8_t(k / 9 % 2 + random() % 2); }},
    };
    for (const auto& [name, longest, pixel] : cases) {
        SCOPED_TRACE(name);
        std::mt19937 random(7);
        // Every length up to longest meets each width change as the last
        // code; then the table fills over and over.
        std::vector<std::size_t> lengths;
        for (std::size_t length = 1; length <= longest; ++length) lengths.push_back(length);
        for (const std::size_t length : {4093u, 4096u, 20000u, 100000u}) lengths.push_back(length);
        for (const std::size_t length : lengths) {
            std::vector<std::uint8_t> pixels(length);
            for (std::size_t k = 0; k < length; ++k) pixels[k] = pixel(random, k);
            const std::string gif = ImageGif(pixels);
            ASSERT_EQ(Decoded(gif), pixels) << "length " << length;
            // Decoders stop at the image's last pixel, before the end code;
            // giflib's compressor, byte for byte, checks that code's width
            // too. It clears a full table one code earlier, so only images
            // that do not fill it compare.
            if (length <= 4096) {
                ASSERT_EQ(gif, ImageGif(pixels, true)) << "length " << length;
            }
        }
    }
}

}  // namespace
}  // namespace pelik::experiment
