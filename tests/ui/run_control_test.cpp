/*
 * Presses Form1's buttons and types into its edits, then compares what the window shows with the
 * world behind it. The early tests work with the window at rest. Most of the later ones hand
 * DuringRun a list of actions that are carried out while "Go" runs, collect values in locals
 * captured by reference, and check them once the run has stopped. Nearly every test makes a form
 * of its own, so no ocean or parameter carries over from one to the next.
 */
#include "tests/support/modal_box_watcher.h"
#include "tests/ui/form1_fixture.h"

#include <QtTest>

using namespace pelik;

class RunControlTest : public QObject {
    Q_OBJECT

private slots:
    // Nothing was put in, so the generation computed is that of an empty ocean and the whole
    // picture must come out in the colour of empty cells.
    void stepOnAFreshWorldPaintsAquaAndCountsOne()
    {
        auto form = ShowFreshForm1();
        QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        QCOMPARE(form->EditIterations->Text(), QStringLiteral("1"));
        QVERIFY(AllPixels(*form, OceanArea, Aqua));
    }

    void putInFishThenCountShowsThePopulation()
    {
        auto form = ShowFreshForm1();
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        QCOMPARE(ClientPixel(*form, 10, 10), Background);  // filling paints nothing
        QTest::mouseClick(form->ButtonCountFishSharks, Qt::LeftButton);
        const int fish = form->EditFishPop->Text().toInt();
        // The filling is not held to one number: anything from 101 to 150 passes here, and the
        // comparison with CountPopulation below then pins the shown figure to the world exactly.
        QVERIFY(fish > 100 && fish <= 150);
        QCOMPARE(form->EditSharkPop->Text(), QStringLiteral("0"));
        QCOMPARE(fish, CountPopulation(form->World()).fish);

        // "Count Them" is pressed again after each change, so that the edits are read from a fresh
        // count and not from the previous one.
        QTest::mouseClick(form->ButtonFillOceanSharks, Qt::LeftButton);
        QTest::mouseClick(form->ButtonCountFishSharks, Qt::LeftButton);
        QVERIFY(form->EditSharkPop->Text().toInt() > 0);
        QTest::mouseClick(form->ButtonEmpty, Qt::LeftButton);
        QTest::mouseClick(form->ButtonCountFishSharks, Qt::LeftButton);
        QCOMPARE(form->EditFishPop->Text(), QStringLiteral("0"));
        QCOMPARE(form->EditSharkPop->Text(), QStringLiteral("0"));
    }

    void stepPaintsTheGenerationItComputed()
    {
        auto form = ShowFreshForm1();
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        QTest::mouseClick(form->ButtonFillOceanSharks, Qt::LeftButton);
        QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        // The ocean picture starts at client pixel (10, 10), so from here on picture coordinates
        // count from the ocean's own corner.
        const QImage picture = form->grab(QRect(10, 10, 300, 300)).toImage();
        // Indexed by a cell's kind, so the order matters: 0 is shown aqua, 1 blue and 2 red.
        const QRgb colours[] = {Aqua, Blue, Red};
        for (int x = 0; x < form->World().Width(); ++x) {
            for (int y = 0; y < form->World().Height(); ++y) {
                // A cell covers 3 by 3 pixels and is sampled at its middle one: cell (2, 5) is
                // read at pixel (7, 16). Cell 99 is read at 298, so 100 cells a side just fit the
                // 300 pixels grabbed. The alpha byte is forced to opaque so that only the colour
                // decides the comparison.
                const QRgb shown = picture.pixel(3 * x + 1, 3 * y + 1) | 0xFF000000u;
                QCOMPARE(shown, colours[form->World().grids.Current(x, y).kind]);
            }
        }
    }

    void goRunsUntilStopAndCountsEveryGeneration()
    {
        auto form = ShowFreshForm1();
        QString captionDuringRun;
        // The two empty actions do nothing but keep the run going longer, which the check for at
        // least 3 generations relies on.
        DuringRun(*form, {[&] { captionDuringRun = form->ButtonGoStop->Caption(); }, [] {}, [] {}});
        QCOMPARE(captionDuringRun, QStringLiteral("Stop"));
        QCOMPARE(form->ButtonGoStop->Caption(), QStringLiteral("Go"));
        QVERIFY(!form->Running());
        QVERIFY(form->World().Iterations >= 3);
        QCOMPARE(form->EditIterations->Text(), QString::number(form->World().Iterations));
        QVERIFY(AllPixels(*form, OceanArea, Aqua));
    }

    void stepDuringARunAddsExactlyOneGeneration()
    {
        auto form = ShowFreshForm1();
        int before = 0;
        int after = 0;
        // Both readings are taken inside one action, right around the click, so generations the
        // run makes before or after that action do not enter the difference.
        DuringRun(*form, {[&] {
            before = form->World().Iterations;
            QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
            after = form->World().Iterations;
        }});
        QCOMPARE(after, before + 1);
    }

    void emptyAndInitializeDuringARunActBetweenGenerations()
    {
        auto form = ShowFreshForm1();
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        bool aquaAfterEmpty = false;
        // No generation count can be -1, so an action that was never carried out fails the checks
        // below instead of passing by chance.
        int iterationsAtInitialize = -1;
        int iterationsLater = -1;
        // The order of the actions carries the test: the picture is looked at one action after
        // Empty, and fish are put back before Initialize so that it has something to remove.
        DuringRun(*form, {[&] { QTest::mouseClick(form->ButtonEmpty, Qt::LeftButton); },
                          [&] { aquaAfterEmpty = AllPixels(*form, OceanArea, Aqua); },
                          [&] { QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton); },
                          [&] {
                              QTest::mouseClick(form->ButtonInitialize, Qt::LeftButton);
                              iterationsAtInitialize = form->World().Iterations;
                          },
                          [&] { iterationsLater = form->World().Iterations; }});
        QVERIFY(aquaAfterEmpty);
        QCOMPARE(iterationsAtInitialize, 0);
        QVERIFY(iterationsLater > 0);  // the run went on with the emptied ocean
        // The fish put in by the third action must be gone too, since Initialize came after it.
        QCOMPARE(CountPopulation(form->World()), (PopulationCount{0, 0}));
        QCOMPARE(form->EditIterations->Text(), QString::number(form->World().Iterations));
    }

    void countDuringARunShowsThatMoment()
    {
        auto form = ShowFreshForm1();
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        PopulationCount counted;
        DuringRun(*form, {[&] {
            QTest::mouseClick(form->ButtonCountFishSharks, Qt::LeftButton);
            // Counted in the same action as the click, because the fish can change in the
            // generations that follow. The edit is read only after the run, so it must have kept
            // the figure of that moment.
            counted = CountPopulation(form->World());
        }});
        QCOMPARE(form->EditFishPop->Text(), QString::number(counted.fish));
    }

    void badNumberDuringARunShowsTheBoxAndTheRunGoesOn()
    {
        // Stands before anything is typed, so that it is already watching when the box comes up in
        // the middle of the run.
        ModalBoxWatcher boxes;
        auto form = ShowFreshForm1();
        int iterationsAtError = 0;
        int iterationsLater = 0;
        DuringRun(*form, {[&] {
                              iterationsAtError = form->World().Iterations;
                              // A lone minus sign is the start of a number but not one itself, so
                              // it is refused and the gestation stays at 5.
                              TypeInto(EditOf(*form, "FishGestation"), QStringLiteral("-"));
                          },
                          [] {}, [&] { iterationsLater = form->World().Iterations; }});
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'-' is not a valid integer value."));
        QCOMPARE(form->World().params.FishGestation, 5);
        QVERIFY(iterationsLater > iterationsAtError);
    }

    void gestationTypedDuringARunTakesEffect()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "SharksGestation");
        forms::TTrackBar* slider = SliderOf(*form, "SharksGestation");
        // The typed value has to reach both the world's parameter and the slider while generations
        // are being made.
        DuringRun(*form, {[&] { TypeInto(edit, QStringLiteral("3")); }});
        QCOMPARE(form->World().params.SharksGestation, 3);
        QCOMPARE(slider->Position(), 3);
    }

    // Each window has an ocean of its own: a second window starts from the
    // defaults and an empty ocean whatever the first has done, and the first
    // keeps its own.
    void eachWindowHasItsOwnOcean()
    {
        auto first = ShowFreshForm1();
        TypeInto(EditOf(*first, "SharksGestation"), QStringLiteral("3"));
        QTest::mouseClick(first->ButtonFillOceanFish, Qt::LeftButton);
        QTest::mouseClick(first->ButtonStep, Qt::LeftButton);

        // Made while the first window is still open and already changed, so anything the two
        // shared would show here as a 3 or as fish.
        auto second = ShowFreshForm1();
        QCOMPARE(EditOf(*second, "SharksGestation")->Text(), QStringLiteral("10"));
        QCOMPARE(SliderOf(*second, "SharksGestation")->Position(), 10);
        QTest::mouseClick(second->ButtonCountFishSharks, Qt::LeftButton);
        QCOMPARE(second->EditFishPop->Text(), QStringLiteral("0"));
        QTest::mouseClick(second->ButtonStep, Qt::LeftButton);
        QVERIFY(AllPixels(*second, OceanArea, Aqua));

        // The first window is looked at again only after the second has counted and stepped, which
        // would have disturbed a common ocean.
        QCOMPARE(first->EditIterations->Text(), QStringLiteral("1"));
        QTest::mouseClick(first->ButtonCountFishSharks, Qt::LeftButton);
        QVERIFY(first->EditFishPop->Text().toInt() > 0);
        QCOMPARE(EditOf(*first, "SharksGestation")->Text(), QStringLiteral("3"));
    }

    // The iterations edit only displays: the next Step writes the world's own count over the typed
    // text, so 42 becomes 1 and not 43.
    void typingIntoAMonitorChangesOnlyItsText()
    {
        auto form = ShowFreshForm1();
        TypeInto(form->EditIterations, QStringLiteral("42"));
        QCOMPARE(form->World().Iterations, 0);
        QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        QCOMPARE(form->EditIterations->Text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(RunControlTest)
#include "run_control_test.moc"
