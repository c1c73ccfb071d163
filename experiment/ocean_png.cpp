/*
 * Draws an ocean view as a PNG held in memory: the cells become palette indices, each row of cells
 * is packed into bits once and repeated to give the cells their height, and the result is encoded
 * with its palette. Writing to a stream starts only after the encoding has succeeded, so a failed
 * encoding leaves the stream untouched.
 */
#include "experiment/ocean_png.h"

#include "experiment/picture_colors.h"
#include "experiment/png_file.h"

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace pelik::experiment {
namespace {

constexpr std::uint32_t PixelsPerByte = 8 / PngBitsPerPixel;

// The packed pixels of one row of cells, each cell `square` pixels wide.
std::string CellRow(const std::vector<std::uint8_t>& cells, OceanSize size, int y, std::uint32_t square)
{
    const std::uint32_t width = static_cast<std::uint32_t>(size.width) * square;
    // Starts at zero because the pixels are OR-ed in; bits left over in the last byte stay 0.
    std::string row(PngRowBytes(width), '\0');
    const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
    for (std::uint32_t pixel = 0; pixel < width; ++pixel) {
        const unsigned index = cells[first + pixel / square];
        // The leftmost pixel takes the highest bits, as PNG orders them. With two bits a pixel,
        // the four pixels of a byte shift by 6, 4, 2 and 0.
        const unsigned shift = 8 - PngBitsPerPixel * (pixel % PixelsPerByte + 1);
        auto& byte = reinterpret_cast<unsigned char&>(row[pixel / PixelsPerByte]);
        byte = static_cast<unsigned char>(byte | (index << shift));
    }
    return row;
}

}  // namespace

std::optional<std::string> OceanPng(const OceanView& grid, int scale, int cellPixels)
{
    static_assert(PictureColors.size() <= PngMaxColors);
    const auto square = static_cast<std::uint32_t>(cellPixels * scale);  // a cell's side in pixels
    const std::vector<std::uint8_t> cells = IndexedCells(grid);
    std::string rows;
    for (int y = 0; y < grid.Height(); ++y) {
        const std::string row = CellRow(cells, grid.Size(), y, square);
        for (std::uint32_t copy = 0; copy < square; ++copy) rows += row;
    }
    const PictureSize picture = PictureOf(grid.Size(), cellPixels * scale);
    return PngBytes({static_cast<std::uint32_t>(picture.width), static_cast<std::uint32_t>(picture.height),
                     PictureColors, rows});
}

bool WritePng(const OceanView& grid, std::ostream& png, int scale, int cellPixels)
{
    const std::optional<std::string> bytes = OceanPng(grid, scale, cellPixels);
    if (!bytes) return false;
    png.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(png);
}

}  // namespace pelik::experiment
