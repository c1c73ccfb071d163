#include "runner/ocean_image.h"

#include "sim/ocean_pixels.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <ostream>

namespace pelik::runner {

QImage OceanImage(const OceanView& grid)
{
    const std::vector<std::uint8_t> pixels = OceanPixels(grid);
    QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
    for (int y = 0; y < PictureSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < PictureSide; ++x) {
            const auto at = static_cast<std::size_t>((y * PictureSide + x) * PixelBytes);
            line[x] = qRgb(pixels[at], pixels[at + 1], pixels[at + 2]);
        }
    }
    return image;
}

bool WritePng(const OceanView& grid, std::ostream& png)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!OceanImage(grid).save(&buffer, "PNG")) return false;
    png.write(bytes.constData(), bytes.size());
    return static_cast<bool>(png);
}

}  // namespace pelik::runner
