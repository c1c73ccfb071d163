/*
 * Converts between ocean cells and client pixels at one of a list of scales. Each axis has an
 * origin, the pixel of the ocean drawn whole that lies at the area's first pixel, and integer
 * division at the current scale turns pixels into cells and cells into pixels. Zooming, fitting
 * and moving change the level or the origins and then rebuild the column and row spans, while
 * lookups of single cells work straight from the origins.
 */
#include "ui/picture_view.h"

#include "sim/ocean_palette.h"

#include <algorithm>
#include <cmath>

namespace pelik {
namespace {

constexpr std::int64_t AreaSide = PictureSide;

// a / b rounded up, for b > 0 and any a.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

// The whole ocean, then closer and closer: at 1/2^k pixels a cell (2^k
// cells a pixel) down to one, then 2, 4, ... pixels a cell.
std::vector<PictureScale> ZoomLevels(OceanSize ocean)
{
    const std::int64_t longest = std::max(ocean.width, ocean.height);
    if (longest <= AreaSide) return {{AreaSide / longest, 1}};
    std::vector<PictureScale> levels{{AreaSide, longest}};
    // Finds the first power of two closer than the fitted scale. For 1000 cells, 600 < 1000 gives
    // 2 and 1200 ends the loop, so the levels are 300/1000, 1/2, 1, 2, 4, 8 and 16 pixels a cell.
    // The strict comparison keeps 600 cells from getting 1/2 twice.
    std::int64_t cellsPerPixel = 1;
    while (2 * cellsPerPixel * AreaSide < longest) cellsPerPixel *= 2;
    for (; cellsPerPixel > 1; cellsPerPixel /= 2) levels.push_back({1, cellsPerPixel});
    for (std::int64_t pixels = 1; pixels <= PictureView::MostPixelsPerCell; pixels *= 2)
        levels.push_back({pixels, 1});
    return levels;
}

}  // namespace

PictureView::PictureView(OceanSize ocean)
    : ocean_(ocean), levels_(ZoomLevels(ocean)), x_{ocean.width, 0}, y_{ocean.height, 0}
{
    Fit();
}

QRect PictureView::Area() { return {PictureLeft, PictureTop, PictureSide, PictureSide}; }

// The ocean drawn whole at the scale, in pixels along the axis.
std::int64_t PictureView::Extent(const Axis& axis) const
{
    const PictureScale scale = Scale();
    // Rounding up leaves a thin ocean at least one pixel: 2 cells beside a side of 1000 come to
    // 600 / 1000, so 1, where rounding down would show nothing.
    return CeilDiv(axis.cells * scale.pixels, scale.cells);
}

// A pixel shows the cell under its middle, so a sampled picture takes
// its cells evenly from the whole ocean.
std::optional<std::int64_t> PictureView::CellOn(const Axis& axis, std::int64_t areaPixel) const
{
    if (areaPixel < 0 || areaPixel >= AreaSide) return std::nullopt;
    const std::int64_t pixel = axis.origin + areaPixel;
    if (pixel < 0 || pixel >= Extent(axis)) return std::nullopt;
    const PictureScale scale = Scale();
    // The last pixel's middle can lie past the last cell: 1001 cells at 1/2 take 501 pixels, and
    // pixel 500 works out as cell 1001, held to 1000.
    return std::min((2 * pixel + 1) * scale.cells / (2 * scale.pixels), axis.cells - 1);
}

// The first pixel of the ocean drawn whole that shows the cell or one after it.
std::int64_t PictureView::FirstPixelOf(std::int64_t cell) const
{
    const PictureScale scale = Scale();
    return std::max<std::int64_t>(0, CeilDiv(2 * scale.pixels * cell - scale.cells, 2 * scale.cells));
}

// Centred when the ocean is narrower than the area, otherwise as asked but
// never beyond the ocean's edges.
void PictureView::Place(Axis& axis, double oceanPixel) const
{
    const std::int64_t extent = Extent(axis);
    if (extent <= AreaSide) {
        axis.origin = -((AreaSide - extent) / 2);
        return;
    }
    axis.origin =
        std::clamp(static_cast<std::int64_t>(std::llround(oceanPixel)), std::int64_t{0}, extent - AreaSide);
}

bool PictureView::ZoomTo(std::size_t level, QPoint about)
{
    if (level >= levels_.size() || level == level_) return false;
    const PictureScale from = Scale();
    const PictureScale to = levels_[level];
    // Set before the axes are placed, since Place measures the ocean through Scale(); the old
    // scale is already saved in from.
    level_ = level;
    const auto keep = [&](Axis& axis, int areaPixel) {
        const double cell = (static_cast<double>(axis.origin + areaPixel) + 0.5) *
                            static_cast<double>(from.cells) / static_cast<double>(from.pixels);
        // From 1 to 2 pixels a cell, origin 100 and area pixel 50 give cell position 150.5, then
        // 250.5, rounded to origin 251; area pixel 50 still shows cell 150.
        Place(axis, cell * static_cast<double>(to.pixels) / static_cast<double>(to.cells) - 0.5 - areaPixel);
    };
    const QRect area = Area();
    keep(x_, about.x() - area.left());
    keep(y_, about.y() - area.top());
    Relayout();
    return true;
}

bool PictureView::ZoomIn(QPoint about) { return ZoomTo(level_ + 1, about); }

bool PictureView::ZoomOut(QPoint about) { return level_ > 0 && ZoomTo(level_ - 1, about); }

// The spans are rebuilt even when the result is false, because the constructor gets its first ones
// here. At level 0 neither side exceeds the area, so Place centres both and ignores the 0.
bool PictureView::Fit()
{
    const bool changed = level_ != 0;
    level_ = 0;
    const Axis wasX = x_;
    const Axis wasY = y_;
    Place(x_, 0);
    Place(y_, 0);
    Relayout();
    return changed || wasX.origin != x_.origin || wasY.origin != y_.origin;
}

bool PictureView::MoveBy(QPoint by)
{
    const Axis wasX = x_;
    const Axis wasY = y_;
    // Dragging right lowers the origin. The comparison comes after Place, so a drag against an
    // edge reports no change.
    Place(x_, static_cast<double>(x_.origin - by.x()));
    Place(y_, static_cast<double>(y_.origin - by.y()));
    if (wasX.origin == x_.origin && wasY.origin == y_.origin) return false;
    Relayout();
    return true;
}

std::optional<CellPlace> PictureView::CellAt(QPoint client) const
{
    const QRect area = Area();
    const auto x = CellOn(x_, client.x() - area.left());
    const auto y = CellOn(y_, client.y() - area.top());
    if (!x || !y) return std::nullopt;
    return CellPlace{static_cast<int>(*x), static_cast<int>(*y)};
}

CellPlace PictureView::NearestCell(QPoint client) const
{
    const QRect shown = Shown();
    // QRect's right() and bottom() are the last pixels inside it, so the clamped point lies on the
    // shown ocean and CellAt has a value to dereference.
    return *CellAt({std::clamp(client.x(), shown.left(), shown.right()),
                    std::clamp(client.y(), shown.top(), shown.bottom())});
}

QRect PictureView::SquareOf(CellPlace cell) const
{
    const QRect area = Area();
    const auto span = [&](const Axis& axis, std::int64_t at, int areaStart) {
        // The last cell ends at the extent, not where a next cell would start: with 1001 cells at
        // 1/2, cell 1000 starts at pixel 500 and so would cell 1001, leaving it empty although
        // pixel 500 shows it.
        const std::int64_t end = at + 1 >= axis.cells ? Extent(axis) : FirstPixelOf(at + 1);
        const std::int64_t first = std::max<std::int64_t>(FirstPixelOf(at) - axis.origin, 0);
        const std::int64_t last = std::min<std::int64_t>(end - axis.origin, AreaSide);
        return std::pair<int, int>(static_cast<int>(areaStart + first),
                                   static_cast<int>(std::max(last - first, std::int64_t{0})));
    };
    const auto [left, width] = span(x_, cell.x, area.left());
    const auto [top, height] = span(y_, cell.y, area.top());
    if (width == 0 || height == 0) return {};
    return {left, top, width, height};
}

QRect PictureView::Shown() const
{
    const QRect area = Area();
    const auto range = [&](const Axis& axis) {
        return std::pair<std::int64_t, std::int64_t>(std::max<std::int64_t>(0, -axis.origin),
                                                     std::min(AreaSide, Extent(axis) - axis.origin));
    };
    const auto [left, right] = range(x_);
    const auto [top, bottom] = range(y_);
    return {area.left() + static_cast<int>(left), area.top() + static_cast<int>(top),
            static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

std::vector<PixelSpan> PictureView::SpansOf(const Axis& axis, int areaStart) const
{
    std::vector<PixelSpan> spans;
    for (std::int64_t pixel = 0; pixel < AreaSide; ++pixel) {
        const auto cell = CellOn(axis, pixel);
        if (!cell) continue;
        const int at = areaStart + static_cast<int>(pixel);
        if (!spans.empty() && spans.back().cell == *cell && spans.back().end == at) {
            ++spans.back().end;
        } else {
            spans.push_back({static_cast<int>(*cell), at, at + 1});
        }
    }
    return spans;
}

// Must follow every change of level or origin, or Columns() and Rows() would still describe the
// previous view.
void PictureView::Relayout()
{
    const QRect area = Area();
    columns_ = SpansOf(x_, area.left());
    rows_ = SpansOf(y_, area.top());
}

}  // namespace pelik
