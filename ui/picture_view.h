#pragma once

// How an ocean of any size lies in the window's square picture area, and
// which cell each pixel of the area shows. An ocean that fits is drawn in
// whole pixels a cell, as many as fit for both sides, and centred: a
// 100 x 100 ocean fills the area at 3 pixels a cell from its corner, as the
// picture always was. A larger one is first drawn whole, sampled at one
// pixel for every few cells, keeping its shape; it can then be zoomed in
// steps of two, up to MostPixelsPerCell, and moved under the area. The view
// only changes what is shown, never the ocean.

#include "sim/ocean_size.h"
#include "ui/cell_place.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace pelik {

// Along each side, `pixels` pixels of the area show `cells` cells.
struct PictureScale {
    std::int64_t pixels = 1;
    std::int64_t cells = 1;

    friend bool operator==(const PictureScale&, const PictureScale&) = default;
};

// A run of the area's columns (or rows) that show one column (or row) of
// cells: client pixels first..end-1 show cell `cell`.
struct PixelSpan {
    int cell = 0;
    int first = 0;
    int end = 0;
};

class PictureView {
public:
    // The closest zoom: a cell is then a square this many pixels a side.
    static constexpr int MostPixelsPerCell = 16;

    // The whole ocean, as it first shows.
    explicit PictureView(OceanSize ocean = DefaultOceanSize);

    OceanSize Ocean() const { return ocean_; }
    // The area of the client that the picture may cover, 300 x 300.
    static QRect Area();

    // Only an ocean larger than the area is zoomed and moved; one that fits
    // is always shown whole.
    bool Zoomable() const { return levels_.size() > 1; }
    bool Fitted() const { return level_ == 0; }
    bool CanZoomIn() const { return level_ + 1 < levels_.size(); }
    PictureScale Scale() const { return levels_[level_]; }

    // Each returns whether what is shown changed. Zooming keeps the cell
    // under `about` (a client point) under it, as far as the ocean's edges
    // allow; moving slides the ocean with the mouse by `by` pixels.
    bool ZoomIn(QPoint about);
    bool ZoomOut(QPoint about);
    bool Fit();
    bool MoveBy(QPoint by);

    // The cell a client pixel shows, or nothing outside the shown ocean.
    std::optional<CellPlace> CellAt(QPoint client) const;
    // The cell nearest to a client point: its own where it shows one, else
    // one on the edge of the shown part.
    CellPlace NearestCell(QPoint client) const;
    // The client pixels that show a cell, empty where none does.
    QRect SquareOf(CellPlace cell) const;
    // The part of the area that shows the ocean; the rest is margin.
    QRect Shown() const;

    // The spans of the shown part, left to right and top to bottom.
    const std::vector<PixelSpan>& Columns() const { return columns_; }
    const std::vector<PixelSpan>& Rows() const { return rows_; }

private:
    // One side of the view: the ocean's cells along it, and which pixel of
    // the ocean drawn at the scale is at the area's first pixel (negative
    // when the ocean is narrower than the area and centred in it).
    struct Axis {
        std::int64_t cells = 0;
        std::int64_t origin = 0;
    };

    std::int64_t Extent(const Axis& axis) const;
    std::optional<std::int64_t> CellOn(const Axis& axis, std::int64_t areaPixel) const;
    std::int64_t FirstPixelOf(std::int64_t cell) const;
    void Place(Axis& axis, double oceanPixel) const;
    bool ZoomTo(std::size_t level, QPoint about);
    std::vector<PixelSpan> SpansOf(const Axis& axis, int areaStart) const;
    void Relayout();

    OceanSize ocean_;
    std::vector<PictureScale> levels_;  // the whole ocean first, then each closer zoom
    std::size_t level_ = 0;
    Axis x_;
    Axis y_;
    std::vector<PixelSpan> columns_;
    std::vector<PixelSpan> rows_;
};

}  // namespace pelik
