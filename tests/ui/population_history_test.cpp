// The window's history of a run: two integers a generation, a change at the
// generation the ocean stands at replacing its point, and, past its bound,
// every other point let go while the latest stays.

#include "ui/population_history.h"

#include <QtTest>

#include <vector>

using pelik::PopulationCount;
using pelik::PopulationHistory;

namespace {

PopulationCount CountAt(int generation) { return {generation * 10, generation}; }

std::vector<std::int64_t> Xs(const PopulationHistory& history)
{
    std::vector<std::int64_t> xs;
    for (std::size_t point = 0; point < history.PointCount(); ++point) xs.push_back(history.XAt(point));
    return xs;
}

}  // namespace

class PopulationHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void eachGenerationIsAPoint()
    {
        PopulationHistory history;
        for (int generation = 5; generation <= 9; ++generation)
            history.Record(generation, CountAt(generation));
        QCOMPARE(Xs(history), (std::vector<std::int64_t>{5, 6, 7, 8, 9}));
        QCOMPARE(history.ValueAt(0, 2), 70.0);
        QCOMPARE(history.ValueAt(1, 4), 9.0);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, history.XAt(5));
    }

    // A change between generations replaces the point it stands at, and
    // what came after it, as the ocean went back.
    void aChangeAtAGenerationReplacesItsPoint()
    {
        PopulationHistory history;
        for (int generation = 0; generation <= 4; ++generation)
            history.Record(generation, CountAt(generation));
        history.Record(4, {1, 2});
        QCOMPARE(history.PointCount(), 5u);
        QCOMPARE(history.ValueAt(0, 4), 1.0);
        history.Record(2, {3, 4});
        QCOMPARE(Xs(history), (std::vector<std::int64_t>{0, 1, 2}));
        QCOMPARE(history.ValueAt(1, 2), 4.0);
    }

    // A generation that does not follow on begins a new history.
    void aJumpBeginsAnew_data()
    {
        QTest::addColumn<int>("jumpTo");
        QTest::newRow("ahead") << 12;
        QTest::newRow("before the first") << 1;
    }

    void aJumpBeginsAnew()
    {
        QFETCH(int, jumpTo);
        PopulationHistory history;
        for (int generation = 3; generation <= 6; ++generation)
            history.Record(generation, CountAt(generation));
        history.Record(jumpTo, CountAt(jumpTo));
        QCOMPARE(Xs(history), (std::vector<std::int64_t>{jumpTo}));
        history.Clear();
        QCOMPARE(history.PointCount(), 0u);
    }

    // Past the bound, the points kept are every other one, then every
    // fourth, always with the latest generation as the last point, whose
    // count is the one recorded last.
    void pastItsBoundItThinsAndKeepsTheLatest()
    {
        constexpr std::size_t Most = 16;
        PopulationHistory history(Most);
        for (int generation = 0; generation <= 1000; ++generation) {
            history.Record(generation, CountAt(generation));
            QVERIFY(history.PointCount() <= Most + 1);
            QCOMPARE(history.XAt(history.PointCount() - 1), generation);
            QCOMPARE(history.ValueAt(0, history.PointCount() - 1), generation * 10.0);
        }
        QCOMPARE(history.Stride(), 64);
        // Where the chart's columns begin: found from the stride as halving finds it.
        for (std::int64_t x = -3; x <= 1003; ++x) {
            for (const std::size_t from : {std::size_t{0}, std::size_t{5}}) {
                QCOMPARE(history.FirstPointFrom(from, x),
                         history.forms::ChartPoints::FirstPointFrom(from, x));
            }
        }
        const std::vector<std::int64_t> xs = Xs(history);
        QCOMPARE(xs.front(), 0);
        for (std::size_t point = 0; point + 1 < xs.size(); ++point) {
            QCOMPARE(xs[point], static_cast<std::int64_t>(point) * 64);
            QCOMPARE(history.ValueAt(1, point), double(xs[point]));
        }
        // The latest replaced, between two kept points and on one.
        history.Record(1000, {7, 8});
        QCOMPARE(history.ValueAt(1, history.PointCount() - 1), 8.0);
        history.Record(960, {9, 9});
        QCOMPARE(history.XAt(history.PointCount() - 1), 960);
        QCOMPARE(history.PointCount(), 16u);
    }
};

QTEST_MAIN(PopulationHistoryTest)
#include "population_history_test.moc"
