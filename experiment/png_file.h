#pragma once

// A PNG file of an image of at most four colours: a palette, two bits a
// pixel, every row unfiltered, all compressed by zlib at one fixed level.
// Nothing in it depends on the machine or on the time, so the same pixels
// give the same bytes wherever this file is compiled against a zlib whose
// deflate matches zlib's own.

#include "sim/ocean_palette.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelik::experiment {

// Four pixels a byte, the leftmost in the highest two bits.
inline constexpr int PngBitsPerPixel = 2;
inline constexpr std::size_t PngMaxColors = 1u << PngBitsPerPixel;

// The bytes of one row of `width` pixels, its last byte padded with zeros.
constexpr std::size_t PngRowBytes(std::uint32_t width)
{
    return (std::size_t{width} * PngBitsPerPixel + 7) / 8;
}

struct PaletteImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const Rgb> palette;  // 1 to PngMaxColors colours
    std::string_view rows;         // height rows of PngRowBytes(width), top first
};

// The whole file; nothing when zlib could not compress (out of memory) or
// the image is larger than a PNG chunk holds.
std::optional<std::string> PngBytes(const PaletteImage& image);

}  // namespace pelik::experiment
