#include "runner/ocean_image.h"

#include "sim/ocean_palette.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include <ostream>

namespace pelik::runner {
namespace {

QRgb ToQRgb(const Rgb& color) { return qRgb(color.red, color.green, color.blue); }

}  // namespace

QImage OceanImage(const OceanView& grid)
{
    QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
    image.fill(ToQRgb(WaterColor));
    QPainter painter(&image);
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            const auto color = ColorOfKind(grid.Kind(x, y));
            if (!color) continue;
            painter.fillRect(x * CellPixels, y * CellPixels, CellPixels, CellPixels, ToQRgb(*color));
        }
    }
    painter.end();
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
