#include "canvas.h"

#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace forms {

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
                           .intersected(QRect(0, 0, std::max(right, 0), std::max(bottom, 0)));
    if (area.isEmpty()) return;
    Cover(right, bottom);
    const QRgb pen = ToQRgb(Pen.Color);
    const QRgb brush = ToQRgb(Brush.Color);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        const bool edgeRow = y == top || y == bottom - 1;
        for (int x = area.left(); x <= area.right(); ++x) {
            row[x] = edgeRow || x == left || x == right - 1 ? pen : brush;
        }
    }
    ScheduleRepaint(area);
}

void TCanvas::PaintOnto(QPainter& painter, const QRect& area) const
{
    if (!picture_.isNull()) painter.drawImage(area, picture_, area);
}

// Grows the kept picture to take in (right, bottom), keeping what it holds.
void TCanvas::Cover(int right, int bottom)
{
    if (right <= picture_.width() && bottom <= picture_.height()) return;
    QImage grown(std::max({right, picture_.width(), surface_.width()}),
                 std::max({bottom, picture_.height(), surface_.height()}),
                 QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!picture_.isNull()) {
        QPainter copy(&grown);
        copy.drawImage(0, 0, picture_);
    }
    picture_ = std::move(grown);
}

// One repaint request per batch of rectangles: asking the widget to update
// for each of thousands of squares would cost more than drawing them.
void TCanvas::ScheduleRepaint(const QRect& changed)
{
    const bool alreadyScheduled = !pending_.isEmpty();
    pending_ |= changed;
    if (alreadyScheduled) return;
    QMetaObject::invokeMethod(
        &surface_,
        [this] {
            surface_.update(pending_);
            pending_ = QRect();
        },
        Qt::QueuedConnection);
}

}  // namespace forms
