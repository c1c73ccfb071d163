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
double ScaleTop(const std::vector<double>& values)
{
    const double largest = values.empty() ? 0.0 : *std::ranges::max_element(values);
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

// The series as a line through at most four points per column of pixels:
// the first, lowest, highest and last value that fall in it, the lowest and
// highest among evenly spread samples once a column holds many points.
QPolygon Trace(const std::vector<std::int64_t>& xs, const std::vector<double>& values, const BandScale& scale)
{
    QPolygon trace;
    const auto add = [&trace](QPoint point) {
        if (trace.isEmpty() || trace.back() != point) trace << point;
    };
    std::size_t first = 0;
    while (first < xs.size()) {
        const int column = scale.Column(xs[first]);
        const auto next = std::lower_bound(xs.begin() + static_cast<std::ptrdiff_t>(first), xs.end(),
                                           scale.FirstXOf(column + 1));
        const auto end = static_cast<std::size_t>(next - xs.begin());
        const std::size_t stride = std::max<std::size_t>(1, (end - first) / SamplesPerColumn);
        int high = scale.Row(values[first]);
        int low = high;
        for (std::size_t i = first; i < end; i += stride) {
            high = std::min(high, scale.Row(values[i]));
            low = std::max(low, scale.Row(values[i]));
        }
        const int x = scale.band.left() + column;
        add({x, scale.Row(values[first])});
        add({x, low});
        add({x, high});
        add({x, scale.Row(values[end - 1])});
        first = end;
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
    values_.assign(series_.size(), {});
    xs_.clear();
    RepaintSoon();
}

void TStripChart::Plot(std::int64_t x, std::initializer_list<double> values)
{
    while (!xs_.empty() && xs_.back() >= x) {
        xs_.pop_back();
        for (auto& row : values_) row.pop_back();
    }
    xs_.push_back(x);
    auto value = values.begin();
    for (auto& row : values_) row.push_back(value != values.end() ? *value++ : 0.0);
    RepaintSoon();
}

void TStripChart::Clear()
{
    xs_.clear();
    for (auto& row : values_) row.clear();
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
void TStripChart::PaintBand(QPainter& painter, std::size_t series, const QRect& band) const
{
    const auto& values = values_[series];
    const QColor color = ToQColor(series_[series].Color);
    const std::int64_t x0 = xs_.empty() ? 0 : xs_.front();
    const std::int64_t span = xs_.empty() ? 1 : std::max<std::int64_t>(xs_.back() - x0, 1);
    const BandScale scale{band, x0, span, ScaleTop(values)};
    const QString last = values.empty() ? QString() : QStringLiteral("  %1").arg(values.back(), 0, 'g', 12);
    DrawFrameAndLabels(painter, scale, series_[series].Name + last);
    if (values.empty()) return;
    // Two one-pixel lines, one below the other, rather than one pen two
    // pixels wide: Qt draws thin lines directly but strokes wide ones into
    // outlines first, which for a long run costs more than the generation.
    const QPolygon trace = Trace(xs_, values, scale);
    painter.setPen(QPen(color, 0));
    painter.drawPolyline(trace);
    painter.drawPolyline(trace.translated(0, 1));
    const QPoint end = scale.At(xs_.back(), values.back());
    painter.fillRect(QRect(end - QPoint(MarkerSide / 2, MarkerSide / 2), QSize(MarkerSide, MarkerSide)),
                     color);
}

void TStripChart::PaintAxis(QPainter& painter, const QRect& plot) const
{
    const std::int64_t x0 = xs_.empty() ? 0 : xs_.front();
    const std::int64_t x1 = xs_.empty() ? 0 : xs_.back();
    painter.setPen(TextColor);
    const QRect axis(plot.left(), plot.bottom() + 4, plot.width(), PlotMargins.bottom() - 4);
    painter.drawText(axis, Qt::AlignLeft | Qt::AlignTop, QString::number(x0));
    painter.drawText(axis, Qt::AlignRight | Qt::AlignTop, QString::number(x1));
    painter.drawText(axis, Qt::AlignHCenter | Qt::AlignTop, axisTitle_);
}

}  // namespace forms
