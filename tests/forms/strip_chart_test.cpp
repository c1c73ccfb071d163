#include "forms/strip_chart.h"

#include <QtTest>

#include <cstdint>

using forms::TStripChart;

namespace {

constexpr QRgb Green = qRgb(0, 160, 0);
constexpr QRgb Magenta = qRgb(200, 0, 200);

// A chart of two series, "up" in green above "down" in magenta, shown.
struct ShownChart {
    QWidget window;
    TStripChart chart{&window};

    ShownChart()
    {
        window.resize(300, 200);
        chart.setGeometry(0, 0, 300, 200);
        chart.SetSeries({{QStringLiteral("up"), forms::RGB(0, 160, 0)},
                         {QStringLiteral("down"), forms::RGB(200, 0, 200)}});
        window.show();
    }
};

// The rows where the colour shows, top and bottom, and its leftmost and
// rightmost columns; an empty rectangle when it shows nowhere.
QRect Extent(const QImage& image, QRgb colour)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xFF000000u) == colour) extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

// Points computed where they are asked for: a rising and a falling series.
class Ramp : public forms::ChartPoints {
public:
    explicit Ramp(std::size_t count) : count_(count) {}
    std::size_t PointCount() const override { return count_; }
    std::int64_t XAt(std::size_t point) const override { return static_cast<std::int64_t>(point) * 3 + 7; }
    double ValueAt(std::size_t series, std::size_t point) const override
    {
        return series == 0 ? double(point) : double(count_ - point) / 4.0;
    }

private:
    std::size_t count_;
};

}  // namespace

class StripChartTest : public QObject {
    Q_OBJECT

private slots:
    void aPointReplacesThoseAtItsXAndBeyond()
    {
        ShownChart shown;
        for (std::int64_t x = 0; x < 4; ++x) shown.chart.Plot(x, {double(x), double(-x)});
        shown.chart.Plot(2, {20.0, 30.0});
        QCOMPARE(shown.chart.PointCount(), 3u);
        QCOMPARE(shown.chart.XAt(2), 2);
        QCOMPARE(shown.chart.ValueAt(0, 2), 20.0);
        QCOMPARE(shown.chart.ValueAt(1, 2), 30.0);
        QCOMPARE(shown.chart.ValueAt(1, 1), -1.0);
        shown.chart.Clear();
        QCOMPARE(shown.chart.PointCount(), 0u);
        QVERIFY(Extent(shown.chart.grab().toImage(), Green).isEmpty());
    }

    // However many points, each series spans the chart's width in its own
    // band with its own scale: a rising one ends at the top right of its
    // band, a falling one at the bottom right of the band below.
    void longRunsFillTheirOwnBandsEdgeToEdge_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("fewer points than pixels") << 50;
        QTest::newRow("many points to each pixel") << 200000;
    }

    void longRunsFillTheirOwnBandsEdgeToEdge()
    {
        QFETCH(int, points);
        ShownChart shown;
        for (int x = 0; x < points; ++x) shown.chart.Plot(x, {double(x), double(points - x) / 4.0});
        const QImage image = shown.chart.grab().toImage();
        const QRect up = Extent(image, Green);
        const QRect down = Extent(image, Magenta);
        QVERIFY(!up.isEmpty() && !down.isEmpty());
        QVERIFY2(up.bottom() < down.top(), "the two series share a band");
        QCOMPARE(down.left(), up.left());
        QCOMPARE(down.right(), up.right());
        QVERIFY2(up.width() > 200, "the line does not span the chart");
        // Both lines run their band's full height: the square on the last
        // point sits at the top of the rising one and the bottom of the other.
        QVERIFY(up.height() > 50 && down.height() > 50);
        QCOMPARE(image.pixel(up.right() - 1, up.top() + 1) | 0xFF000000u, Green);
        QCOMPARE(image.pixel(down.right() - 1, down.bottom() - 1) | 0xFF000000u, Magenta);
    }

    // Points kept elsewhere are drawn as the same points plotted into the
    // chart; showing none brings the chart's own back.
    void pointsKeptElsewhereDrawAsPlottedOnes_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("a few") << 40;
        QTest::newRow("many to each pixel") << 100000;
    }

    void pointsKeptElsewhereDrawAsPlottedOnes()
    {
        QFETCH(int, points);
        const Ramp ramp(static_cast<std::size_t>(points));
        ShownChart plotted;
        for (std::size_t k = 0; k < ramp.PointCount(); ++k)
            plotted.chart.Plot(ramp.XAt(k), {ramp.ValueAt(0, k), ramp.ValueAt(1, k)});
        ShownChart shown;
        shown.chart.Plot(0, {1.0, 1.0});
        shown.chart.ShowPoints(&ramp);
        QCOMPARE(shown.chart.PointCount(), ramp.PointCount());
        QCOMPARE(shown.chart.XAt(1), 10);
        QCOMPARE(shown.chart.grab().toImage(), plotted.chart.grab().toImage());
        QVERIFY(!Extent(shown.chart.grab().toImage(), Magenta).isEmpty());
        shown.chart.ShowPoints(nullptr);
        QCOMPARE(shown.chart.PointCount(), 1u);
    }
};

QTEST_MAIN(StripChartTest)
#include "strip_chart_test.moc"
