// The speed of "Go" and how often it paints: chosen from the picture's
// context menu, by key or on the command line; a slower run makes the very
// generations of a faster one, and every button acts during its waits.

#include "sim/generation_step.h"
#include "sim/ocean_pixels.h"
#include "tests/ui/form1_fixture.h"
#include "tests/ui/picture_input.h"
#include "ui/command_line.h"

#include <QtTest>

#include <memory>

using namespace pelik;

namespace {

// A clock that never moves: a run slowed down waits for ever, so whatever
// happens during the run happens in its wait, on any machine.
RunPacer::Clock::time_point Frozen() { return RunPacer::Clock::time_point{}; }

// The ocean picture as the runner and every file draw it.
QImage PictureOf(const OceanWorld& world)
{
    const std::vector<std::uint8_t> pixels = OceanPixels(world.grids.CurrentView());
    return QImage(pixels.data(), PictureSide, PictureSide, PictureSide * PixelBytes, QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

QImage ShownPicture(TForm1& form)
{
    return form.grab(OceanArea).toImage().convertToFormat(QImage::Format_RGB32);
}

bool SameOcean(const OceanWorld& a, const OceanWorld& b)
{
    return ToGrid(a.grids.CurrentView()) == ToGrid(b.grids.CurrentView()) && a.random == b.random &&
           a.Iterations == b.Iterations;
}

}  // namespace

class RunSpeedTest : public QObject {
    Q_OBJECT

private slots:
    // Each speed against full speed, seed for seed: the slower form is
    // stepped to wherever the faster one stopped, and then both oceans, their
    // random sources and their pictures are the same.
    void slowingDownNeverChangesTheNumbers_data()
    {
        QTest::addColumn<int>("perSecond");
        QTest::addColumn<int>("paintEvery");
        QTest::newRow("10 a second") << 10 << 1;
        QTest::newRow("1000 a second, every 10th painted") << 1000 << 10;
        QTest::newRow("full speed, every 100th painted") << int{FullSpeed} << 100;
    }

    void slowingDownNeverChangesTheNumbers()
    {
        QFETCH(int, perSecond);
        QFETCH(int, paintEvery);
        auto slow = FilledForm1(7);
        auto fast = FilledForm1(7);
        slow->SetSpeed({perSecond, paintEvery});
        RunUntilAtLeast(*slow, 12);
        RunUntilAtLeast(*fast, 12);
        TForm1& behind = slow->World().Iterations < fast->World().Iterations ? *slow : *fast;
        TForm1& ahead = &behind == slow.get() ? *fast : *slow;
        while (behind.World().Iterations < ahead.World().Iterations)
            QTest::mouseClick(behind.ButtonStep, Qt::LeftButton);
        QVERIFY(SameOcean(slow->World(), fast->World()));
        QCOMPARE(ShownPicture(*slow), ShownPicture(*fast));
        QCOMPARE(ShownPicture(*slow), PictureOf(slow->World()));
        QCOMPARE(slow->EditIterations->Text(), fast->EditIterations->Text());
    }

    // With the clock stopped a run at 1 a second never reaches its second
    // generation by itself: every press below is handled in its wait, and
    // Stop ends the run there.
    void everyButtonActsWhileARunWaits_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("generationsAdded");
        QTest::newRow("Step") << "ButtonStep" << 1;
        QTest::newRow("Count Them") << "ButtonCountFishSharks" << 0;
        QTest::newRow("Render") << "ButtonRenderOcean" << 0;
        QTest::newRow("Empty") << "ButtonEmpty" << 0;
        QTest::newRow("Put in Fish") << "ButtonFillOceanFish" << 0;
        QTest::newRow("Initialize") << "ButtonInitialize" << -1;
    }

    void everyButtonActsWhileARunWaits()
    {
        QFETCH(QString, button);
        QFETCH(int, generationsAdded);
        auto form = FilledForm1(3);
        form->SetRunClock(Frozen);
        form->SetSpeed({1, 1});
        int before = -1;
        int after = -1;
        DuringRun(*form, {[&] {
            before = form->World().Iterations;
            QTest::mouseClick(Named<TButton>(*form, button), Qt::LeftButton);
            after = form->World().Iterations;
        }});
        QCOMPARE(before, 1);
        QCOMPARE(after, generationsAdded < 0 ? 0 : before + generationsAdded);
        QCOMPARE(form->World().Iterations, after);
        QCOMPARE(form->ButtonGoStop->Caption(), QStringLiteral("Go"));
        QCOMPARE(form->EditIterations->Text(), QString::number(after));
        if (button == u"ButtonCountFishSharks")
            QCOMPARE(form->EditFishPop->Text(), QString::number(CountPopulation(form->World()).fish));
    }

    // A faster choice made during a wait takes effect in that wait.
    void aFasterChoiceEndsTheWait()
    {
        auto form = FilledForm1(5);
        form->SetRunClock(Frozen);
        form->SetSpeed({1, 1});
        int waited = -1;
        DuringRun(*form, {[&] {
                              waited = form->World().Iterations;
                              QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
                          },
                          [] {}, [] {}});
        QCOMPARE(waited, 1);
        QCOMPARE(form->Speed().perSecond, FullSpeed);
        QVERIFY(form->World().Iterations > 1);
    }

    // During "Go" the picture shows the last multiple of 10 and the counter
    // every generation; once stopped the picture catches up.
    void paintingEveryTenthShowsOnlyThoseUntilStop()
    {
        auto form = FilledForm1(9);
        auto twin = std::make_unique<OceanWorld>(form->World());
        std::vector<QImage> pictures{PictureOf(*twin)};
        for (int g = 1; g <= 40; ++g) {
            StepGeneration(*twin);
            pictures.push_back(PictureOf(*twin));
        }
        form->SetSpeed({FullSpeed, 10});
        std::vector<std::pair<int, QImage>> seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!form->Running()) return;
            const int shownAt = form->World().Iterations;
            if (shownAt > 0 && shownAt < 35) seen.emplace_back(shownAt, ShownPicture(*form));
            if (shownAt >= 35) QTest::mouseClick(form->ButtonGoStop, Qt::LeftButton);
        });
        watch.start(0);
        QTest::mouseClick(form->ButtonGoStop, Qt::LeftButton);
        QVERIFY(seen.size() >= 3);
        for (const auto& [generation, picture] : seen) {
            const int painted = generation / 10 * 10;
            if (painted == 0) continue;  // nothing painted yet: the window's background
            QVERIFY2(picture == pictures[static_cast<std::size_t>(painted)],
                     qPrintable(QString::number(generation)));
        }
        const int stoppedAt = form->World().Iterations;
        QCOMPARE(ShownPicture(*form), pictures[static_cast<std::size_t>(stoppedAt)]);
        QCOMPARE(form->EditIterations->Text(), QString::number(stoppedAt));
    }

    // Every speed and painting choice in the menu, chosen with the mouse and
    // with its key, sets its half of the speed, leaves the other, and is the
    // one checked.
    void menuAndKeysChooseTheSpeed_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("painting");
        QTest::addColumn<int>("value");
        QTest::newRow("full") << "ActionSpeedFull" << int{Qt::Key_1} << false << int{FullSpeed};
        QTest::newRow("1000") << "ActionSpeed1000" << int{Qt::Key_2} << false << 1000;
        QTest::newRow("100") << "ActionSpeed100" << int{Qt::Key_3} << false << 100;
        QTest::newRow("30") << "ActionSpeed30" << int{Qt::Key_4} << false << 30;
        QTest::newRow("10") << "ActionSpeed10" << int{Qt::Key_5} << false << 10;
        QTest::newRow("1") << "ActionSpeed1" << int{Qt::Key_6} << false << 1;
        QTest::newRow("paint every one") << "ActionPaintEvery1" << int{Qt::Key_1} << true << 1;
        QTest::newRow("paint every 10th") << "ActionPaintEvery10" << int{Qt::Key_2} << true << 10;
        QTest::newRow("paint every 100th") << "ActionPaintEvery100" << int{Qt::Key_3} << true << 100;
    }

    void menuAndKeysChooseTheSpeed()
    {
        QFETCH(QString, action);
        QFETCH(int, key);
        QFETCH(bool, painting);
        QFETCH(int, value);
        // Somewhere else before the choice: 30 a second unless 30 is chosen.
        const RunSpeed before{value == 30 && !painting ? 1 : 30, value == 10 && painting ? 100 : 10};
        RunSpeed expected = before;
        (painting ? expected.paintEvery : expected.perSecond) = value;
        for (const bool byKey : {false, true}) {
            auto form = ShowFreshForm1();
            form->SetSpeed(before);
            QVERIFY(!form->ActionNamed(action)->isChecked());
            if (byKey) {
                QTest::keyClick(form.get(), static_cast<Qt::Key>(key),
                                painting ? Qt::AltModifier : Qt::ControlModifier);
            } else {
                ChooseFromPictureMenu(*form, qPrintable(action));
            }
            QCOMPARE(form->Speed(), expected);
            QVERIFY(form->ActionNamed(action)->isChecked());
        }
    }

    // The program starts at the speed a first look should see; a form made
    // from its options is checked there in the menu.
    void theProgramStartsAtThirtyASecond()
    {
        const ParsedWindowOptions parsed = ParseWindowOptions({});
        QVERIFY(parsed.options);
        QCOMPARE(parsed.options->start.speed, (RunSpeed{30, 1}));
        TForm1 form(parsed.options->start);
        QCOMPARE(form.Speed(), (RunSpeed{30, 1}));
        QVERIFY(form.ActionNamed(QStringLiteral("ActionSpeed30"))->isChecked());
        QVERIFY(form.ActionNamed(QStringLiteral("ActionPaintEvery1"))->isChecked());
        QVERIFY(!form.ActionNamed(QStringLiteral("ActionSpeedFull"))->isChecked());
    }
};

QTEST_MAIN(RunSpeedTest)
#include "run_speed_test.moc"
