#include "runner/ocean_image.h"

#include <QBuffer>
#include <QByteArray>

#include <ostream>

namespace pelik::runner {
namespace {

QRgb ColorOf(std::int32_t kind)
{
    switch (kind) {
        case Fish: return qRgb(0, 0, 255);
        case Shark: return qRgb(255, 0, 0);
        default: return qRgb(0, 255, 255);
    }
}

}  // namespace

QImage OceanImage(const OceanGrid& grid)
{
    constexpr int side = OceanSize * ImageCellPixels;
    QImage image(side, side, QImage::Format_RGB32);
    for (int px = 0; px < side; ++px) {
        for (int py = 0; py < side; ++py)
            image.setPixel(px, py, ColorOf(grid[px / ImageCellPixels][py / ImageCellPixels].kind));
    }
    return image;
}

bool WritePng(const OceanGrid& grid, std::ostream& png)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!OceanImage(grid).save(&buffer, "PNG")) return false;
    png.write(bytes.constData(), bytes.size());
    return static_cast<bool>(png);
}

}  // namespace pelik::runner
