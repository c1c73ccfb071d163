#include "ui/ocean_picture.h"

#include "sim/ocean_palette.h"

namespace pelik {

void DrawOcean(forms::TCanvas& canvas, const OceanView& grid)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            const auto color = ColorOfKind(grid.Kind(x, y));
            if (!color) continue;
            canvas.Pen.Color = forms::RGB(color->red, color->green, color->blue);
            canvas.Brush.Color = canvas.Pen.Color;
            const int left = PictureLeft + CellPixels * x;
            const int top = PictureTop + CellPixels * y;
            canvas.Rectangle(left, top, left + CellPixels, top + CellPixels);
        }
    }
}

}  // namespace pelik
