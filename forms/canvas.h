#pragma once

// A drawing surface over a form's client area. Rectangles go straight into
// the pixels of a kept image, which the form shows whenever it repaints:
// covering and uncovering the window does not lose the picture, and no
// painter is set up per rectangle. The screen catches up when events are next
// processed.

#include "colors.h"

#include <QImage>
#include <QRect>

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
    // edges are excluded.
    void Rectangle(int left, int top, int right, int bottom);

    // Draws what has been painted so far; untouched pixels stay transparent.
    void PaintOnto(QPainter& painter, const QRect& area) const;

    const QImage& Picture() const { return picture_; }

private:
    void Cover(int right, int bottom);
    void ScheduleRepaint(const QRect& changed);

    QWidget& surface_;
    QImage picture_;
    QRect pending_;
};

}  // namespace forms
