#include "ui/ocean_picture.h"

#include "sim/ocean_palette.h"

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

inline void PaintBlock(forms::TCanvas& canvas, forms::TColor color, const QRect& block)
{
    canvas.Pen.Color = color;
    canvas.Brush.Color = color;
    canvas.Rectangle(block.left(), block.top(), block.left() + block.width(), block.top() + block.height());
}

inline void PaintSpans(forms::TCanvas& canvas, std::int32_t kind, const PixelSpan& column,
                       const PixelSpan& row)
{
    if (kind < 0 || kind >= KindCount) return;  // no colour: left as it was
    canvas.Pen.Color = KindColors[kind];
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Rectangle(column.first, row.first, column.end, row.end);
}

// What of the area lies beside the shown ocean: up to a band on each side.
void PaintMargins(forms::TCanvas& canvas, const PictureView& view, forms::TColor background)
{
    const QRect area = PictureView::Area();
    const QRect shown = view.Shown();
    if (shown == area) return;
    const int shownRight = shown.left() + shown.width();
    const int shownBottom = shown.top() + shown.height();
    const int areaRight = area.left() + area.width();
    const int areaBottom = area.top() + area.height();
    PaintBlock(canvas, background, QRect(area.left(), area.top(), area.width(), shown.top() - area.top()));
    PaintBlock(canvas, background, QRect(area.left(), shownBottom, area.width(), areaBottom - shownBottom));
    PaintBlock(canvas, background,
               QRect(area.left(), shown.top(), shown.left() - area.left(), shown.height()));
    PaintBlock(canvas, background, QRect(shownRight, shown.top(), areaRight - shownRight, shown.height()));
}

}  // namespace

void DrawOcean(forms::TCanvas& canvas, const PictureView& view, const OceanView& grid,
               forms::TColor background)
{
    PaintMargins(canvas, view, background);
    for (const PixelSpan& column : view.Columns()) {
        for (const PixelSpan& row : view.Rows())
            PaintSpans(canvas, grid.Kind(column.cell, row.cell), column, row);
    }
}

void DrawCell(forms::TCanvas& canvas, const PictureView& view, const OceanView& grid, CellPlace cell)
{
    const QRect block = view.SquareOf(cell);
    const std::int32_t kind = grid.Kind(cell.x, cell.y);
    if (block.isEmpty() || kind < 0 || kind >= KindCount) return;
    PaintBlock(canvas, KindColors[kind], block);
}

}  // namespace pelik
