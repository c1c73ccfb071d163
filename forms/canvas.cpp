#include "forms/canvas.h"

#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace forms {

void TCanvas::RectangleOutside(int left, int top, int right, int bottom)
{
    const int from = std::max(left, 0);
    const int firstRow = std::max(top, 0);
    if (right <= from || bottom <= firstRow) return;
    if (right > width_ || bottom > height_) Cover(right, bottom);
    Fill(left, top, right, bottom, from, firstRow);
}

void TCanvas::PaintOnto(QPainter& painter, const QRect& area) const
{
    if (!view_.isNull()) painter.drawImage(area, view_, area);
}

// Grows the buffer to take in (right, bottom), keeping what it holds;
// untouched pixels are transparent, so the form's background shows there.
void TCanvas::Cover(int right, int bottom)
{
    const int width = std::max({right, width_, surface_.width()});
    const int height = std::max({bottom, height_, surface_.height()});
    std::vector<QRgb> grown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height_; ++y) {
        std::copy_n(pixels_.begin() + y * width_, width_, grown.begin() + y * width);
    }
    pixels_ = std::move(grown);
    width_ = width;
    height_ = height;
    view_ = QImage(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                   static_cast<qsizetype>(width_ * sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
}

// One repaint request per batch of rectangles: asking the widget to update
// for each of thousands of squares would cost more than drawing them.
void TCanvas::RequestRepaint()
{
    QMetaObject::invokeMethod(
        &surface_,
        [this] {
            surface_.update(QRect(pending_.left, pending_.top, pending_.right - pending_.left,
                                  pending_.bottom - pending_.top));
            pending_ = Area{};
        },
        Qt::QueuedConnection);
}

}  // namespace forms
