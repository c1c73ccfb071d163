#pragma once

// A live chart of a few series over one shared x axis, each series in a band
// of its own with its own vertical scale, so that a small series is not
// pressed flat by a large one.
//
// Drawn with QPainter rather than Qt Charts: the chart adds no library, and
// it repaints at most once a frame from its own points, thinned to one
// column of pixels, so a caller may add a point per generation at any rate
// and a long run costs no more to draw than a short one.

#include "forms/colors.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QPainter;

namespace forms {

struct ChartSeries {
    QString Name;
    TColor Color = clBlack;
};

class TStripChart : public QWidget {
public:
    explicit TStripChart(QWidget* parent);

    // Replaces the series and forgets every point.
    void SetSeries(std::vector<ChartSeries> series);

    // A point at x with one value per series. Points already charted at x
    // or beyond are replaced: x only grows between two Clear calls.
    void Plot(std::int64_t x, std::initializer_list<double> values);
    void Clear();
    // The words under the x axis, between its first and last value.
    void SetAxisTitle(const QString& title);

    std::size_t PointCount() const { return xs_.size(); }
    std::int64_t XAt(std::size_t point) const { return xs_.at(point); }
    double ValueAt(std::size_t series, std::size_t point) const { return values_.at(series).at(point); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RepaintSoon();
    void PaintBand(QPainter& painter, std::size_t series, const QRect& band) const;
    void PaintAxis(QPainter& painter, const QRect& plot) const;

    std::vector<ChartSeries> series_;
    std::vector<std::int64_t> xs_;
    std::vector<std::vector<double>> values_;  // one row per series
    QString axisTitle_;
    // Points come faster than a screen shows them: one repaint per frame.
    QTimer frame_;
};

}  // namespace forms
