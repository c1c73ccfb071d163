#pragma once

// Where each cell of an ocean of any size should show in Form1's picture,
// worked out here from what a user is told rather than from the window's
// own code: an ocean that fits the 300 x 300 area takes the most whole
// pixels a cell that fit both its sides, centred; a larger one is shrunk
// to fit, keeping its shape, each pixel showing the cell under its middle.

#include "sim/ocean_commands.h"
#include "tests/ui/form1_fixture.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <optional>

struct ExpectedPicture {
    pelik::OceanSize ocean;
    int pixelsPerCell = 0;  // none for a sampled ocean
    QRect shown;

    // The cell a client pixel should show, or nothing in the margins.
    std::optional<pelik::CellPlace> CellAt(QPoint client) const
    {
        if (!shown.contains(client)) return std::nullopt;
        const std::int64_t i = client.x() - shown.left();
        const std::int64_t j = client.y() - shown.top();
        if (pixelsPerCell > 0) return pelik::CellPlace{int(i / pixelsPerCell), int(j / pixelsPerCell)};
        const std::int64_t longest = std::max(ocean.width, ocean.height);
        return pelik::CellPlace{int(std::min<std::int64_t>((2 * i + 1) * longest / 600, ocean.width - 1)),
                                int(std::min<std::int64_t>((2 * j + 1) * longest / 600, ocean.height - 1))};
    }

    // A client point inside the pixels of a cell that fits whole.
    QPoint PointOf(int x, int y) const
    {
        return {shown.left() + pixelsPerCell * x + pixelsPerCell / 2,
                shown.top() + pixelsPerCell * y + pixelsPerCell / 2};
    }
};

inline ExpectedPicture FittedPicture(pelik::OceanSize size)
{
    const int longest = std::max(size.width, size.height);
    if (longest <= 300) {
        const int p = std::min(300 / size.width, 300 / size.height);
        return {size, p,
                QRect(10 + (300 - p * size.width) / 2, 10 + (300 - p * size.height) / 2, p * size.width,
                      p * size.height)};
    }
    const auto side = [longest](std::int64_t cells) { return int((cells * 300 + longest - 1) / longest); };
    const int width = side(size.width);
    const int height = side(size.height);
    return {size, 0, QRect(10 + (300 - width) / 2, 10 + (300 - height) / 2, width, height)};
}

inline QRgb ColourOfCellKind(std::int32_t kind)
{
    return kind == pelik::Fish ? Blue : kind == pelik::Shark ? Red : Aqua;
}

// The 300 x 300 area as it should look: the cells' colours, the margins
// in the background colour.
inline QImage ExpectedArea(const ExpectedPicture& picture, const pelik::OceanView& grid)
{
    QImage image(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const auto cell = picture.CellAt({10 + x, 10 + y});
            image.setPixel(x, y, cell ? ColourOfCellKind(grid.Kind(cell->x, cell->y)) : Background);
        }
    }
    return image;
}

inline QImage ShownArea(QWidget& form)
{
    return form.grab(OceanArea).toImage().convertToFormat(QImage::Format_RGB32);
}

// Every cell water, fish or shark in turn, so that each cell differs from
// its neighbours on both sides and along both axes.
inline void PaintStripes(pelik::OceanWorld& world)
{
    for (int x = 0; x < world.Width(); ++x) {
        for (int y = 0; y < world.Height(); ++y)
            world.grids.SetCurrent(x, y, pelik::Cell{(x + 2 * y) % 3, 0, 0});
    }
}
