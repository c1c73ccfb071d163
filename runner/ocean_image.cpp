/*
 * Enlarges the ocean's pixels into a QImage by repeating each one, then encodes that image as PNG.
 * The encoding goes to memory first, so when it fails the output stream has received nothing.
 */
#include "runner/ocean_image.h"

#include "sim/ocean_pixels.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <ostream>

namespace pelik::runner {

QImage OceanImage(const OceanView& grid, int scale)
{
    const std::vector<std::uint8_t> pixels = OceanPixels(grid);
    const int side = PictureSide * scale;
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Integer division picks the source pixel: at scale 3, x of 3, 4 and 5 all read column
            // 1. The scale must be at least 1.
            const auto at = static_cast<std::size_t>((y / scale * PictureSide + x / scale) * PixelBytes);
            line[x] = qRgb(pixels[at], pixels[at + 1], pixels[at + 2]);
        }
    }
    return image;
}

bool WritePng(const OceanView& grid, std::ostream& png, int scale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!OceanImage(grid, scale).save(&buffer, "PNG")) return false;
    png.write(bytes.constData(), bytes.size());
    return static_cast<bool>(png);
}

}  // namespace pelik::runner
