#pragma once

// A drawing surface over a form's client area. Rectangles go straight into a
// kept pixel buffer, which the form shows whenever it repaints: covering and
// uncovering the window does not lose the picture, and no painter is set up
// per rectangle. The screen catches up when events are next processed.

#include "forms/colors.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <vector>

class QWidget;
class QPainter;

namespace forms {

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = RGB(255, 255, 255);
};

class TCanvas {
public:
    explicit TCanvas(QWidget& surface) : surface_(surface) {}

    TPen Pen;
    TBrush Brush;

    // Outline with the pen, inside with the brush; the right and bottom
    // edges are excluded. Inline, so that painting thousands of small squares
    // costs little more than writing their pixels.
    void Rectangle(int left, int top, int right, int bottom)
    {
        if (left < 0 || top < 0 || right > width_ || bottom > height_)
            return RectangleOutside(left, top, right, bottom);
        if (right <= left || bottom <= top) return;
        Fill(left, top, right, bottom, left, top);
    }

    // Draws what has been painted so far; untouched pixels stay transparent.
    void PaintOnto(QPainter& painter, const QRect& area) const;

private:
    // Rows top..bottom-1 and columns from..right-1 of the rectangle whose
    // outline starts at (left, top); from and firstRow clip it to the buffer.
    void Fill(int left, int top, int right, int bottom, int from, int firstRow)
    {
        const auto stride = static_cast<std::size_t>(width_);
        const QRgb pen = ToQRgb(Pen.Color);
        const QRgb brush = ToQRgb(Brush.Color);
        QRgb* row = pixels_.data() + static_cast<std::size_t>(firstRow) * stride;
        for (int y = firstRow; y < bottom; ++y, row += stride) {
            const QRgb fill = y == top || y == bottom - 1 ? pen : brush;
            // Unrolled: an ocean cell is only three pixels wide.
#pragma GCC unroll 4
            for (int x = from; x < right; ++x) row[x] = fill;
            if (pen == brush) continue;
            if (left == from) row[left] = pen;
            row[right - 1] = pen;
        }
        ScheduleRepaint(from, firstRow, right, bottom);
    }

    // Clips to the buffer's top-left and grows it to take in the rest.
    void RectangleOutside(int left, int top, int right, int bottom);
    void Cover(int right, int bottom);

    void ScheduleRepaint(int left, int top, int right, int bottom)
    {
        // Most squares of a picture fall inside the area already pending.
        if (left >= pending_.left && top >= pending_.top && right <= pending_.right &&
            bottom <= pending_.bottom) {
            return;
        }
        if (pending_.IsEmpty()) {
            pending_ = {left, top, right, bottom};
            RequestRepaint();
            return;
        }
        pending_ = {std::min(pending_.left, left), std::min(pending_.top, top),
                    std::max(pending_.right, right), std::max(pending_.bottom, bottom)};
    }
    void RequestRepaint();

    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool IsEmpty() const { return right <= left || bottom <= top; }
    };

    QWidget& surface_;
    // The pixels are ours; the image only shows them to the painter, so
    // writing them never goes through QImage's copy-on-write checks.
    std::vector<QRgb> pixels_;
    int width_ = 0;
    int height_ = 0;
    QImage view_;
    Area pending_;  // changed since the last repaint request was handled
};

}  // namespace forms
