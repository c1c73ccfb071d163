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

}  // namespace

void DrawOcean(forms::TCanvas& canvas, const OceanView& grid)
{
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const std::int32_t kind = grid.Kind(x, y);
            if (kind < 0 || kind >= KindCount) continue;  // no colour: left as it was
            canvas.Pen.Color = KindColors[kind];
            canvas.Brush.Color = canvas.Pen.Color;
            const int left = PictureLeft + CellPixels * x;
            const int top = PictureTop + CellPixels * y;
            canvas.Rectangle(left, top, left + CellPixels, top + CellPixels);
        }
    }
}

}  // namespace pelik
