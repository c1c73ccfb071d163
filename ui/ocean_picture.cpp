#include "ui/ocean_picture.h"

#include "sim/ocean_palette.h"

#include <algorithm>
#include <array>

namespace pelik {
namespace {

constexpr int KindCount = Shark + 1;

// Each kind's colour as the canvas takes it, worked out once: an optional
// colour made per cell costs a store-forwarding stall, half the painting.
constexpr std::array<forms::TColor, KindCount> KindColors = [] {
    std::array<forms::TColor, KindCount> colors{};
    for (int kind = 0; kind < KindCount; ++kind) {
        const Rgb color = ColorOfKind(kind).value();
        colors[kind] = forms::RGB(color.red, color.green, color.blue);
    }
    return colors;
}();

inline void PaintSquare(forms::TCanvas& canvas, std::int32_t kind, int x, int y)
{
    if (kind < 0 || kind >= KindCount) return;  // no colour: left as it was
    canvas.Pen.Color = KindColors[kind];
    canvas.Brush.Color = canvas.Pen.Color;
    const int left = PictureLeft + CellPixels * x;
    const int top = PictureTop + CellPixels * y;
    canvas.Rectangle(left, top, left + CellPixels, top + CellPixels);
}

}  // namespace

void DrawOcean(forms::TCanvas& canvas, const OceanView& grid)
{
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) PaintSquare(canvas, grid.Kind(x, y), x, y);
    }
}

void DrawCell(forms::TCanvas& canvas, const OceanView& grid, CellPlace cell)
{
    PaintSquare(canvas, grid.Kind(cell.x, cell.y), cell.x, cell.y);
}

std::optional<CellPlace> CellAtPoint(QPoint client)
{
    const int left = client.x() - PictureLeft;
    const int top = client.y() - PictureTop;
    if (left < 0 || top < 0 || left >= PictureSide || top >= PictureSide) return std::nullopt;
    return CellPlace{left / CellPixels, top / CellPixels};
}

CellPlace NearestCell(QPoint client)
{
    const QPoint inside(std::clamp(client.x(), PictureLeft, PictureLeft + PictureSide - 1),
                        std::clamp(client.y(), PictureTop, PictureTop + PictureSide - 1));
    return *CellAtPoint(inside);
}

QRect SquareOfCell(CellPlace cell)
{
    return {PictureLeft + CellPixels * cell.x, PictureTop + CellPixels * cell.y, CellPixels, CellPixels};
}

}  // namespace pelik
