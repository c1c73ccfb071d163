#pragma once

// A live chart of a few series over one shared x axis, each series in a band
// of its own with its own vertical scale, so that a small series is not
// pressed flat by a large one.
//
// Drawn with QPainter rather than Qt Charts: the chart adds no library, and
// it repaints at most once a frame, looking at a few points per column of
// pixels, so a caller may add a point per generation at any rate and a long
// run costs no more to draw than a short one. It draws its own points, or
// points kept elsewhere (ChartPoints), which it never copies.

#include "forms/chart_points.h"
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

    // A point at x with one value per series, among the chart's own points.
    // Points already charted at x or beyond are replaced: x only grows
    // between two Clear calls.
    void Plot(std::int64_t x, std::initializer_list<double> values);
    void Clear();
    // The words under the x axis, between its first and last value.
    void SetAxisTitle(const QString& title);

    // Shows points kept elsewhere, which must outlive the chart or be
    // replaced before they go; null shows the chart's own again.
    void ShowPoints(const ChartPoints* points);
    // The points shown have changed: they are drawn again within a frame.
    void PointsChanged() { RepaintSoon(); }

    std::size_t PointCount() const { return shown_->PointCount(); }
    std::int64_t XAt(std::size_t point) const { return shown_->XAt(point); }
    double ValueAt(std::size_t series, std::size_t point) const { return shown_->ValueAt(series, point); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class PlottedPoints : public ChartPoints {
    public:
        std::size_t PointCount() const override { return xs.size(); }
        std::int64_t XAt(std::size_t point) const override { return xs.at(point); }
        double ValueAt(std::size_t series, std::size_t point) const override
        {
            return values.at(series).at(point);
        }

        std::vector<std::int64_t> xs;
        std::vector<std::vector<double>> values;  // one row per series
    };

    void RepaintSoon();
    void PaintBand(QPainter& painter, std::size_t series, const QRect& band) const;
    void PaintAxis(QPainter& painter, const QRect& plot) const;

    std::vector<ChartSeries> series_;
    PlottedPoints own_;
    const ChartPoints* shown_ = &own_;
    QString axisTitle_;
    // Points come faster than a screen shows them: one repaint per frame.
    QTimer frame_;
};

}  // namespace forms
