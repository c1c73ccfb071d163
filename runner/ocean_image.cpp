/*
 * Scales the ocean's pixels up into a QImage and encodes that as PNG.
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
    const PictureSize picture = PictureOf(grid.Size());
    QImage image(picture.width * scale, picture.height * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Integer division repeats each source pixel: at scale 3 and width 10, x 7 and y 4
            // give 1 * 10 + 2, pixel 12.
            const auto at = static_cast<std::size_t>((y / scale * picture.width + x / scale) * PixelBytes);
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
    // The PNG is built in memory, so a failed encoding writes nothing to the stream.
    if (!OceanImage(grid, scale).save(&buffer, "PNG")) return false;
    png.write(bytes.constData(), bytes.size());
    // Also false if the stream had already failed before the call.
    return static_cast<bool>(png);
}

}  // namespace pelik::runner
