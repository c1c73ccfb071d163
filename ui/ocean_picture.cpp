#include "ui/ocean_picture.h"

#include <optional>

namespace pelik {
namespace {

std::optional<forms::TColor> ColorOf(std::int32_t kind)
{
    switch (kind) {
        case Empty: return forms::clAqua;
        case Fish: return forms::clBlue;
        case Shark: return forms::clRed;
        default: return std::nullopt;
    }
}

}  // namespace

void DrawOcean(forms::TCanvas& canvas, const OceanGrid& grid)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            const auto color = ColorOf(grid[x][y].kind);
            if (!color) continue;
            canvas.Pen.Color = *color;
            canvas.Brush.Color = *color;
            const int left = OceanPictureLeft + CellPixels * x;
            const int top = OceanPictureTop + CellPixels * y;
            canvas.Rectangle(left, top, left + CellPixels, top + CellPixels);
        }
    }
}

}  // namespace pelik
