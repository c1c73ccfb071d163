#include "forms/strip_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

constexpr int FrameMilliseconds = 16;
constexpr QMargins PlotMargins(56, 8, 14, 24);
constexpr int BandGap = 10;
constexpr int MarkerSide = 5;

const QColor ChartBackground(255, 255, 255);
const QColor FrameColor(160, 160, 160);
const QColor TextColor(0, 0, 0);

// The scale's top: the smallest 1, 2 or 5 times a power of ten that holds
// the largest value, so that its label reads as a round number.
double ScaleTop(double largest)
{
    if (!(largest > 1.0)) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(largest)));
    for (const double step : {1.0, 2.0, 5.0}) {
        if (step * power >= largest) return step * power;
    }
    return 10.0 * power;
}

// Maps points to the pixels of a band whose x runs from x0 over span.
struct BandScale {
    QRect band;
    std::int64_t x0 = 0;
    std::int64_t span = 1;
    double top = 1.0;

    int Column(std::int64_t x) const { return static_cast<int>((x - x0) * (band.width() - 1) / span); }
    // The smallest x that falls in the column or after it.
    std::int64_t FirstXOf(int column) const
    {
        return x0 + (column * span + band.width() - 2) / (band.width() - 1);
    }
    int Row(double value) const
    {
        return band.bottom() - static_cast<int>(std::lround(value / top * (band.height() - 1)));
    }
    QPoint At(std::int64_t x, double value) const { return {band.left() + Column(x), Row(value)}; }
};

// Values looked at per column of pixels: drawing costs the same for a run of
// a million generations as for one of a thousand.
constexpr std::size_t SamplesPerColumn = 8;

// What a column of pixels shows of one series: the first, lowest, highest
// and last value that fall in it, the lowest and highest among evenly
// spread samples once a column holds many points.
struct ColumnValues {
    int column = 0;
    double first = 0, low = 0, high = 0, last = 0;
};

std::vector<ColumnValues> ColumnsOf(const ChartPoints& points, std::size_t series, const BandScale& scale)
{
    std::vector<ColumnValues> columns;
    const std::size_t count = points.PointCount();
    std::size_t first = 0;
    while (first < count) {
        const int column = scale.Column(points.XAt(first));
        const std::size_t end = points.FirstPointFrom(first, scale.FirstXOf(column + 1));
        const std::size_t stride = std::max<std::size_t>(1, (end - first) / SamplesPerColumn);
        ColumnValues values{column, points.ValueAt(series, first)};
        values.low = values.high = values.first;
        for (std::size_t i = first; i < end; i += stride) {
            values.low = std::min(values.low, points.ValueAt(series, i));
            values.high = std::max(values.high, points.ValueAt(series, i));
        }
        values.last = points.ValueAt(series, end - 1);
        values.low = std::min(values.low, values.last);
        values.high = std::max(values.high, values.last);
        columns.push_back(values);
        first = end;
    }
    return columns;
}

// The series as a line through at most four points per column of pixels.
QPolygon Trace(const std::vector<ColumnValues>& columns, const BandScale& scale)
{
    QPolygon trace;
    const auto add = [&trace](QPoint point) {
        if (trace.isEmpty() || trace.back() != point) trace << point;
    };
    for (const ColumnValues& values : columns) {
        const int x = scale.band.left() + values.column;
        add({x, scale.Row(values.first)});
        add({x, scale.Row(values.low)});
        add({x, scale.Row(values.high)});
        add({x, scale.Row(values.last)});
    }
    return trace;
}

void DrawFrameAndLabels(QPainter& painter, const BandScale& scale, const QString& title)
{
    painter.setPen(FrameColor);
    painter.drawRect(scale.band.adjusted(-1, -1, 0, 0));
    painter.setPen(TextColor);
    const QRect labels(0, scale.band.top(), PlotMargins.left() - 6, scale.band.height());
    painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, QString::number(scale.top, 'g', 12));
    painter.drawText(labels, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("0"));
    painter.drawText(scale.band.adjusted(6, 2, -6, -2), Qt::AlignLeft | Qt::AlignTop, title);
}

}  // namespace

TStripChart::TStripChart(QWidget* parent) : QWidget(parent)
{
    frame_.setSingleShot(true);
    frame_.setInterval(FrameMilliseconds);
    QObject::connect(&frame_, &QTimer::timeout, this, [this] { update(); });
}

void TStripChart::SetSeries(std::vector<ChartSeries> series)
{
    series_ = std::move(series);
    own_.values.assign(series_.size(), {});
    own_.xs.clear();
    RepaintSoon();
}

void TStripChart::Plot(std::int64_t x, std::initializer_list<double> values)
{
    while (!own_.xs.empty() && own_.xs.back() >= x) {
        own_.xs.pop_back();
        for (auto& row : own_.values) row.pop_back();
    }
    own_.xs.push_back(x);
    auto value = values.begin();
    for (auto& row : own_.values) row.push_back(value != values.end() ? *value++ : 0.0);
    RepaintSoon();
}

void TStripChart::Clear()
{
    own_.xs.clear();
    for (auto& row : own_.values) row.clear();
    RepaintSoon();
}

void TStripChart::ShowPoints(const ChartPoints* points)
{
    shown_ = points != nullptr ? points : &own_;
    RepaintSoon();
}

// A repaint already due takes in every point added before it runs.
void TStripChart::RepaintSoon()
{
    if (!frame_.isActive()) frame_.start();
}

void TStripChart::SetAxisTitle(const QString& title)
{
    axisTitle_ = title;
    RepaintSoon();
}

void TStripChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ChartBackground);
    if (series_.empty()) return;
    const QRect plot = rect().marginsRemoved(PlotMargins);
    const int count = static_cast<int>(series_.size());
    const int bandHeight = (plot.height() - BandGap * (count - 1)) / count;
    if (bandHeight < 2 || plot.width() < 2) return;
    for (int s = 0; s < count; ++s) {
        const QRect band(plot.left(), plot.top() + s * (bandHeight + BandGap), plot.width(), bandHeight);
        PaintBand(painter, static_cast<std::size_t>(s), band);
    }
    PaintAxis(painter, plot);
}

// The series' line, with a square on its last point, which is also written
// beside its name.
// The scale's top holds the highest value drawn, found among the same
// samples as the line.
void TStripChart::PaintBand(QPainter& painter, std::size_t series, const QRect& band) const
{
    const ChartPoints& points = *shown_;
    const std::size_t count = points.PointCount();
    const QColor color = ToQColor(series_[series].Color);
    const std::int64_t x0 = count == 0 ? 0 : points.XAt(0);
    const std::int64_t span = count == 0 ? 1 : std::max<std::int64_t>(points.XAt(count - 1) - x0, 1);
    BandScale scale{band, x0, span};
    const std::vector<ColumnValues> columns = ColumnsOf(points, series, scale);
    double largest = 0.0;
    for (const ColumnValues& values : columns) largest = std::max(largest, values.high);
    scale.top = ScaleTop(largest);
    const double lastValue = count == 0 ? 0.0 : points.ValueAt(series, count - 1);
    const QString last = count == 0 ? QString() : QStringLiteral("  %1").arg(lastValue, 0, 'g', 12);
    DrawFrameAndLabels(painter, scale, series_[series].Name + last);
    if (count == 0) return;
    // Two one-pixel lines, one below the other, rather than one pen two
    // pixels wide: Qt draws thin lines directly but strokes wide ones into
    // outlines first, which for a long run costs more than the generation.
    const QPolygon trace = Trace(columns, scale);
    painter.setPen(QPen(color, 0));
    painter.drawPolyline(trace);
    painter.drawPolyline(trace.translated(0, 1));
    const QPoint end = scale.At(points.XAt(count - 1), lastValue);
    painter.fillRect(QRect(end - QPoint(MarkerSide / 2, MarkerSide / 2), QSize(MarkerSide, MarkerSide)),
                     color);
}

void TStripChart::PaintAxis(QPainter& painter, const QRect& plot) const
{
    const std::size_t count = shown_->PointCount();
    const std::int64_t x0 = count == 0 ? 0 : shown_->XAt(0);
    const std::int64_t x1 = count == 0 ? 0 : shown_->XAt(count - 1);
    painter.setPen(TextColor);
    const QRect axis(plot.left(), plot.bottom() + 4, plot.width(), PlotMargins.bottom() - 4);
    painter.drawText(axis, Qt::AlignLeft | Qt::AlignTop, QString::number(x0));
    painter.drawText(axis, Qt::AlignRight | Qt::AlignTop, QString::number(x1));
    painter.drawText(axis, Qt::AlignHCenter | Qt::AlignTop, axisTitle_);
}

}  // namespace forms
