// The "Populations" window beside Form1: opened by its key from wherever the
// focus is, a separate top-level window that charts each generation with the
// picture's colours, emptied by Initialize, and no change to Form1 itself.

#include "ui/populations_window.h"
#include "sim/generation_step.h"
#include "tests/ui/form1_fixture.h"

#include <QtTest>

using namespace pelik;

namespace {

const QString PopulationsCaption = QStringLiteral("Populations");

TFormPopulations* OpenByKey(TForm1& form, QWidget* focus)
{
    QTest::keyClick(focus, static_cast<Qt::Key>(TForm1::PopulationsKey));
    auto* window = form.Populations();
    if (window != nullptr && !QTest::qWaitForWindowExposed(window)) qWarning("the chart was not exposed");
    return window;
}

void Click(TButton* button, int times = 1)
{
    for (int i = 0; i < times; ++i) QTest::mouseClick(button, Qt::LeftButton);
}

// What the chart holds after the last change, against what "Count Them" shows.
void CompareLastPointWithCounters(TForm1& form)
{
    Click(form.ButtonCountFishSharks);
    const forms::TStripChart& chart = *form.Populations()->ChartPopulations;
    QVERIFY(chart.PointCount() > 0);
    const std::size_t last = chart.PointCount() - 1;
    QCOMPARE(chart.XAt(last), form.World().Iterations);
    QCOMPARE(chart.ValueAt(0, last), form.EditFishPop->Text().toDouble());
    QCOMPARE(chart.ValueAt(1, last), form.EditSharkPop->Text().toDouble());
}

QImage ChartPicture(TForm1& form) { return form.Populations()->grab().toImage(); }

}  // namespace

class PopulationsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theKeyOpensTheChartFromAnyControl_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("the form") << QString();
        QTest::newRow("a parameter edit") << QStringLiteral("EditFishGestation");
        QTest::newRow("a slider") << QStringLiteral("TrackBarSharksBeginPop");
        QTest::newRow("a button") << QStringLiteral("ButtonStep");
        QTest::newRow("a monitor") << QStringLiteral("EditIterations");
    }

    void theKeyOpensTheChartFromAnyControl()
    {
        QFETCH(QString, focus);
        auto form = ShowFreshForm1();
        QWidget* target = focus.isEmpty() ? form.get() : Named<QWidget>(*form, focus);
        const QString textBefore = focus.startsWith(u'E') ? Named<TEdit>(*form, focus)->Text() : QString();
        QVERIFY(form->Populations() == nullptr);

        TFormPopulations* chart = OpenByKey(*form, target);
        QVERIFY(chart != nullptr);
        QVERIFY(chart->isVisible());
        QVERIFY(chart->isWindow());
        QVERIFY(chart->parentWidget() == nullptr);
        QCOMPARE(chart->windowTitle(), PopulationsCaption);
        if (!textBefore.isNull()) QCOMPARE(Named<TEdit>(*form, focus)->Text(), textBefore);
        QCOMPARE(form->World().Iterations, 0);

        // Closed and opened again, it is the same window with the same points.
        Click(form->ButtonFillOceanFish);
        chart->close();
        QVERIFY(!chart->isVisible());
        Click(form->ButtonStep);
        QCOMPARE(OpenByKey(*form, target), chart);
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->ChartPopulations->PointCount(), 2u);
    }

    // Opened before or after the ocean is filled, the chart holds generation
    // 0 and then one point per Step, the last one equal to the counters.
    void eachStepAddsThePointTheCountersShow_data()
    {
        QTest::addColumn<bool>("openFirst");
        QTest::newRow("opened before Put in") << true;
        QTest::newRow("opened after Put in") << false;
    }

    void eachStepAddsThePointTheCountersShow()
    {
        QFETCH(bool, openFirst);
        constexpr int Steps = 6;
        auto form = ShowFreshForm1(7);
        if (openFirst) OpenByKey(*form, form.get());
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonFillOceanSharks);
        if (!openFirst) OpenByKey(*form, form.get());
        CompareLastPointWithCounters(*form);
        QCOMPARE(form->Populations()->ChartPopulations->PointCount(), 1u);

        Click(form->ButtonStep, Steps);
        const forms::TStripChart& chart = *form->Populations()->ChartPopulations;
        QCOMPARE(chart.PointCount(), static_cast<std::size_t>(Steps + 1));
        for (std::size_t i = 0; i < chart.PointCount(); ++i)
            QCOMPARE(chart.XAt(i), static_cast<std::int64_t>(i));
        CompareLastPointWithCounters(*form);

        const QImage picture = ChartPicture(*form);
        QVERIFY2(PixelsOfColour(picture, Blue) > 400, "no fish line across the chart in the picture's blue");
        QVERIFY2(PixelsOfColour(picture, Red) > 400, "no shark line across the chart in the picture's red");
    }

    // Changes between generations replace the point of the generation the
    // ocean stands at; they add none.
    void changesWithoutAGenerationReplaceItsPoint()
    {
        auto form = ShowFreshForm1(3);
        OpenByKey(*form, form.get());
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonStep, 2);
        for (TButton* change : {form->ButtonFillOceanSharks, form->ButtonRenderOcean, form->ButtonEmpty}) {
            Click(change);
            QCOMPARE(form->Populations()->ChartPopulations->PointCount(), 3u);
            CompareLastPointWithCounters(*form);
        }
        QCOMPARE(form->Populations()->ChartPopulations->ValueAt(0, 2), 0.0);
    }

    void initializeEmptiesTheChart()
    {
        auto form = ShowFreshForm1(5);
        OpenByKey(*form, form.get());
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonFillOceanSharks);
        Click(form->ButtonStep, 3);
        QVERIFY(PixelsOfColour(ChartPicture(*form), Blue) > 0);

        Click(form->ButtonInitialize);
        QCOMPARE(form->Populations()->ChartPopulations->PointCount(), 0u);
        const QImage picture = ChartPicture(*form);
        QCOMPARE(PixelsOfColour(picture, Blue), 0);
        QCOMPARE(PixelsOfColour(picture, Red), 0);

        Click(form->ButtonFillOceanFish);
        QCOMPARE(form->Populations()->ChartPopulations->PointCount(), 1u);
        QCOMPARE(form->Populations()->ChartPopulations->XAt(0), 0);
    }

    // While "Go" runs, every generation is charted as it is painted, and the
    // chart's picture follows between generations.
    void goChartsEveryGenerationWhileItRuns()
    {
        auto form = ShowFreshForm1(9);
        OpenByKey(*form, form.get());
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonFillOceanSharks);
        std::vector<std::size_t> pointsDuringRun;
        std::vector<int> iterationsDuringRun;
        int bluePixelsDuringRun = 0;
        const auto look = [&] {
            pointsDuringRun.push_back(form->Populations()->ChartPopulations->PointCount());
            iterationsDuringRun.push_back(form->World().Iterations);
        };
        DuringRun(*form, {look, look,
                          [&] { bluePixelsDuringRun = PixelsOfColour(ChartPicture(*form), Blue); }, look});
        QVERIFY(bluePixelsDuringRun > 0);
        for (std::size_t i = 0; i < pointsDuringRun.size(); ++i) {
            QCOMPARE(pointsDuringRun[i], static_cast<std::size_t>(iterationsDuringRun[i] + 1));
        }
        QVERIFY(iterationsDuringRun.back() > iterationsDuringRun.front());
        CompareLastPointWithCounters(*form);
    }

    // Two windows with the same seed and the same presses look the same,
    // whether or not one of them has its chart open.
    void form1LooksTheSameWithTheChartOpen()
    {
        auto plain = ShowFreshForm1(11);
        auto charted = ShowFreshForm1(11);
        OpenByKey(*charted, charted.get());
        std::vector<QImage> pictures;
        for (TForm1* form : {plain.get(), charted.get()}) {
            Click(form->ButtonFillOceanFish);
            Click(form->ButtonFillOceanSharks);
            Click(form->ButtonStep, 4);
            Click(form->ButtonCountFishSharks);
            // Both grabbed as the active window, the one the user looks at.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            pictures.push_back(form->grab().toImage());
        }
        QVERIFY(charted->Populations()->isVisible());
        QCOMPARE(charted->Populations()->ChartPopulations->PointCount(), 5u);
        QCOMPARE(pictures[1], pictures[0]);
    }

    // Never opened during the run, the chart opened after it shows every
    // generation since the Initialize, each the count of that generation,
    // after Steps and after "Go" alike.
    void openedAfterARunItShowsTheWholeRun_data()
    {
        QTest::addColumn<bool>("go");
        QTest::newRow("Step") << false;
        QTest::newRow("Go") << true;
    }

    void openedAfterARunItShowsTheWholeRun()
    {
        QFETCH(bool, go);
        auto form = ShowFreshForm1(13);
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonFillOceanSharks);
        auto twin = std::make_unique<OceanWorld>(form->World());
        if (go) {
            RunUntilAtLeast(*form, 60);
        } else {
            Click(form->ButtonStep, 60);
        }
        QVERIFY(form->Populations() == nullptr);
        OpenByKey(*form, form.get());
        const forms::TStripChart& chart = *form->Populations()->ChartPopulations;
        QCOMPARE(chart.PointCount(), static_cast<std::size_t>(form->World().Iterations + 1));
        for (std::size_t point = 0; point < chart.PointCount(); ++point) {
            const PopulationCount count = CountPopulation(*twin);
            QCOMPARE(chart.XAt(point), twin->Iterations);
            QCOMPARE(chart.ValueAt(0, point), double(count.fish));
            QCOMPARE(chart.ValueAt(1, point), double(count.sharks));
            StepGeneration(*twin);
        }
        QVERIFY2(PixelsOfColour(ChartPicture(*form), Blue) > 400, "no fish line across the chart");
    }
};

QTEST_MAIN(PopulationsWindowTest)
#include "populations_window_test.moc"
