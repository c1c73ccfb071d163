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

inline void PaintSquare(forms::TCanvas& canvas, std::int32_t kind, int left, int top, int right, int bottom)
{
    if (kind < 0 || kind >= KindCount) return;  // no colour: left as it was
    canvas.Pen.Color = KindColors[kind];
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Rectangle(left, top, right, bottom);
}

// The whole ocean in squares of a side from the shown part's corner. With
// the side known when compiled, as 3 is, the canvas's fill of each square
// is unrolled: painting the spans instead costs 75 % more at 100 x 100.
// Each loop is a function of its own, or the compiler stops inlining the
// canvas's rectangle into them, which costs as much again.
template <int FixedSide>
[[gnu::noinline]] void PaintWholeCells(forms::TCanvas& canvas, const OceanView& grid, QPoint corner, int side)
{
    if constexpr (FixedSide > 0) side = FixedSide;
    const int width = grid.Width();
    const int height = grid.Height();
    for (int x = 0; x < width; ++x) {
        const ColumnView column = grid.Column(x);
        const int left = corner.x() + side * x;
        for (int y = 0; y < height; ++y) {
            const int top = corner.y() + side * y;
            PaintSquare(canvas, column.Kind(y), left, top, left + side, top + side);
        }
    }
}

// A zoomed or sampled view, through the runs of pixels that show each cell.
[[gnu::noinline]] void PaintSpans(forms::TCanvas& canvas, const PictureView& view, const OceanView& grid)
{
    for (const PixelSpan& column : view.Columns()) {
        const ColumnView cells = grid.Column(column.cell);
        for (const PixelSpan& row : view.Rows())
            PaintSquare(canvas, cells.Kind(row.cell), column.first, row.first, column.end, row.end);
    }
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
    const PictureScale scale = view.Scale();
    if (view.Zoomable() || scale.cells != 1) return PaintSpans(canvas, view, grid);
    const int side = static_cast<int>(scale.pixels);
    if (side == CellPixels) return PaintWholeCells<CellPixels>(canvas, grid, view.Shown().topLeft(), side);
    PaintWholeCells<0>(canvas, grid, view.Shown().topLeft(), side);
}

void DrawCell(forms::TCanvas& canvas, const PictureView& view, const OceanView& grid, CellPlace cell)
{
    const QRect block = view.SquareOf(cell);
    const std::int32_t kind = grid.Kind(cell.x, cell.y);
    if (block.isEmpty() || kind < 0 || kind >= KindCount) return;
    PaintBlock(canvas, KindColors[kind], block);
}

}  // namespace pelik
