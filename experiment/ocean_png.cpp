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
std::string CellRow(const std::vector<std::uint8_t>& cells, int y, std::uint32_t square)
{
    const std::uint32_t width = OceanSize * square;
    std::string row(PngRowBytes(width), '\0');
    for (std::uint32_t pixel = 0; pixel < width; ++pixel) {
        const unsigned index = cells[static_cast<std::size_t>(y * OceanSize) + pixel / square];
        const unsigned shift = 8 - PngBitsPerPixel * (pixel % PixelsPerByte + 1);
        auto& byte = reinterpret_cast<unsigned char&>(row[pixel / PixelsPerByte]);
        byte = static_cast<unsigned char>(byte | (index << shift));
    }
    return row;
}

}  // namespace

std::optional<std::string> OceanPng(const OceanView& grid, int scale)
{
    static_assert(PictureColors.size() <= PngMaxColors);
    const auto square = static_cast<std::uint32_t>(CellPixels * scale);  // a cell's side in pixels
    const std::vector<std::uint8_t> cells = IndexedCells(grid);
    std::string rows;
    for (int y = 0; y < OceanSize; ++y) {
        const std::string row = CellRow(cells, y, square);
        for (std::uint32_t copy = 0; copy < square; ++copy) rows += row;
    }
    const auto side = static_cast<std::uint32_t>(PictureSide * scale);
    return PngBytes({side, side, PictureColors, rows});
}

bool WritePng(const OceanView& grid, std::ostream& png, int scale)
{
    const std::optional<std::string> bytes = OceanPng(grid, scale);
    if (!bytes) return false;
    png.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(png);
}

}  // namespace pelik::experiment
