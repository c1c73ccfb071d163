// The real window under a real window manager: openbox on Xvfb, driven with
// real pointer and key input through the X server. under_openbox.sh sets the
// display up; every check starts planet-pelik afresh.

#include "sim/ocean_palette.h"
#include "tests/support/pixel_count.h"
#include "tests/support/runner_picture.h"
#include "tests/wm/watched_window.h"
#include "tests/wm/x_tools.h"

#include <QtTest>

#include <chrono>
#include <optional>

using namespace wm;

namespace {

// The error box's caption: the program's file name, as the application's title.
const QString ErrorBoxTitle = QStringLiteral("planet-pelik");

QString WindowManagerName()
{
    const auto check = RunTool(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
    if (!check) return {};
    const QString id = check->section(u'#', 1).trimmed();
    return RunTool(QStringLiteral("xprop"), {"-id", id, "_NET_WM_NAME"})
        .value_or(QString())
        .section(u'"', 1, 1);
}

// The middle of the close button, the rightmost button of the caption bar in
// Debian's default openbox theme, whose buttons are as tall as the bar.
QPoint CloseButton(const Placement& placement)
{
    const QRect outer = placement.Outer();
    const int bar = placement.frame.top();
    return {outer.right() - bar / 2, outer.top() + bar / 2};
}

QStringList Seed7() { return {"--seed", "7"}; }

const QString PopulationsTitle = QStringLiteral("Populations");

}  // namespace

class WindowManagerCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString manager = WindowManagerName();
        qInfo() << "window manager:" << manager;
        QVERIFY2(!manager.isEmpty(), "no window manager runs on this display");
    }

    // The frame goes round the window; the window keeps its client size and
    // its frame the place the layout gives, and the new window gets the focus.
    void frameHoldsTheWindowInItsPlace()
    {
        WatchedWindow window;
        QVERIFY(window.Start(Seed7()));
        const auto placement = PlacementOf(window.Id());
        QVERIFY(placement);
        qInfo() << "client" << placement->client << "frame" << placement->frame << "outer"
                << placement->Outer();
        QCOMPARE(placement->client.size(), QSize(584, 511));
        QCOMPARE(placement->Outer().topLeft(), QPoint(548, 361));
        QVERIFY2(placement->frame.top() > placement->frame.bottom(), "no caption bar above the window");
        QCOMPARE(TitleOf(window.Id()), QStringLiteral("  Planet Pelik Version III"));
        QCOMPARE(StateOf(window.Id()), QStringLiteral("Normal"));
        QTRY_COMPARE(ActiveWindow(), std::optional(window.Id()));
        QCOMPARE(window.Said(), QStringLiteral("seed 7\n"));
    }

    // Each Step paints the runner's ocean of that generation; minimised and
    // restored, the window shows the same picture again in the same place.
    void minimiseAndRestoreKeepThePicture()
    {
        WatchedWindow window;
        QVERIFY(window.Start(Seed7()));
        QVERIFY(window.Click("ButtonFillOceanFish"));
        QVERIFY(window.Click("ButtonFillOceanSharks"));
        QImage picture;
        for (int generations = 1; generations <= 3; ++generations) {
            picture = RunnerPicture(Seed7() + QStringList{"--generations", QString::number(generations)});
            QVERIFY(!picture.isNull());
            QVERIFY(window.Click("ButtonStep"));
            QTRY_COMPARE_WITH_TIMEOUT(window.Ocean(), picture, 10000);
        }
        const auto before = PlacementOf(window.Id());
        QVERIFY(before);

        QVERIFY(Minimise(window.Id()));
        QTRY_COMPARE(StateOf(window.Id()), QStringLiteral("Iconic"));
        QTRY_VERIFY(!IsViewable(window.Id()));
        QVERIFY(Activate(window.Id()));
        QTRY_COMPARE(StateOf(window.Id()), QStringLiteral("Normal"));
        QTRY_VERIFY(IsViewable(window.Id()));
        QTRY_COMPARE_WITH_TIMEOUT(window.Ocean(), picture, 10000);
        QCOMPARE(PlacementOf(window.Id())->client, before->client);
        QTRY_COMPARE(ActiveWindow(), std::optional(window.Id()));
    }

    // The box takes the focus while it shows; closed with the keyboard, it
    // gives the focus back to the window, and keys reach the edit again.
    void focusReturnsToTheWindowAfterAnErrorBox()
    {
        WatchedWindow window;
        QVERIFY(window.Start(Seed7()));
        QVERIFY(window.Click("EditFishGestation"));
        QVERIFY(PressKeys({"ctrl+a", "minus"}));
        QTRY_COMPARE(WindowsTitled(ErrorBoxTitle).size(), 1);
        const XWindow box = WindowsTitled(ErrorBoxTitle).front();
        QTRY_COMPARE(ActiveWindow(), std::optional(box));
        qInfo() << "box" << PlacementOf(box)->client << "focus on the box:" << (FocusWindow() == box);

        QVERIFY(PressKeys({"Return"}));
        QTRY_VERIFY(WindowsTitled(ErrorBoxTitle).isEmpty());
        QTRY_COMPARE(ActiveWindow(), std::optional(window.Id()));
        QTRY_COMPARE(FocusWindow(), std::optional(window.Id()));

        // "-x" is no number either: a second box shows that the key reached the edit.
        QVERIFY(PressKeys({"x"}));
        QTRY_COMPARE(WindowsTitled(ErrorBoxTitle).size(), 1);
        QVERIFY(PressKeys({"Return"}));
        QTRY_VERIFY(WindowsTitled(ErrorBoxTitle).isEmpty());
        QTRY_COMPARE(ActiveWindow(), std::optional(window.Id()));
    }

    // The frame's close button during a "Go" run only asks the program to end:
    // the run goes on, painting, until Stop, and then the program ends cleanly.
    void closeFromTheFrameDuringARunEndsTheProgramAtStop()
    {
        WatchedWindow window;
        QVERIFY(window.Start(Seed7()));
        QVERIFY(window.Click("ButtonFillOceanFish"));
        QVERIFY(window.Click("ButtonFillOceanSharks"));
        QVERIFY(window.Click("ButtonGoStop"));
        QImage shown = window.Ocean();
        QTRY_VERIFY(window.Ocean() != shown);

        QVERIFY(ClickOnScreen(CloseButton(*PlacementOf(window.Id()))));
        QTest::qWait(1000);
        QVERIFY(window.Process().Running());
        QVERIFY(IsViewable(window.Id()));
        shown = window.Ocean();
        QTRY_VERIFY2(window.Ocean() != shown, "the run stopped at the close request");

        QVERIFY(window.Click("ButtonGoStop"));
        const auto end = window.Process().WaitWithin(std::chrono::seconds(20));
        QVERIFY2(end, "the program did not end at Stop");
        QCOMPARE(end->exitStatus, std::optional<int>(0));
        QCOMPARE(window.Said(), QStringLiteral("seed 7\n"));
    }

    // Drawn with the real mouse and undone with the real keyboard; the
    // right button opens the picture's menu, which Escape closes.
    void drawingAndTheMenuWithRealInput()
    {
        WatchedWindow window;
        QVERIFY(window.Start(Seed7()));
        QVERIFY(window.Click("ButtonRenderOcean"));
        const QImage water =
            RunnerPicture(Seed7() + QStringList{"--generations", "0", "--fish-pop", "0", "--shark-pop", "0"});
        QTRY_COMPARE_WITH_TIMEOUT(window.Ocean(), water, 10000);
        const auto cell = [](int x, int y) {
            return QPoint(pelik::PictureLeft + pelik::CellPixels * x + 1,
                          pelik::PictureTop + pelik::CellPixels * y + 1);
        };
        QVERIFY(DragIn(window.Id(), cell(20, 50), cell(80, 50), QStringLiteral("shift")));
        const auto redCells = [&] {
            const QImage ocean = window.Ocean();
            int red = 0;
            for (int x = 0; x < pelik::DefaultOceanSize.width; ++x)
                red += (ocean.pixel(pelik::CellPixels * x + 1, pelik::CellPixels * 50 + 1) | 0xFF000000u) ==
                       qRgb(255, 0, 0);
            return red;
        };
        QTRY_COMPARE_WITH_TIMEOUT(redCells(), 61, 10000);
        QVERIFY(PressKeys({"ctrl+z"}));
        QTRY_COMPARE_WITH_TIMEOUT(window.Ocean(), water, 10000);

        const QRect screenBelowClick(PlacementOf(window.Id())->client.topLeft() + cell(30, 30),
                                     QSize(40, 40));
        const QImage before = ScreenPixels(screenBelowClick);
        QVERIFY(ClickAt(window.Id(), cell(30, 30), 3));
        QTRY_VERIFY2_WITH_TIMEOUT(ScreenPixels(screenBelowClick) != before, "no menu opened", 10000);
        QVERIFY(PressKeys({"Escape"}));
        QTRY_COMPARE_WITH_TIMEOUT(ScreenPixels(screenBelowClick), before, 10000);
        QCOMPARE(window.Said(), QStringLiteral("seed 7\n"));
    }

    void populationsIsAWindowOfItsOwn_data()
    {
        QTest::addColumn<bool>("byOption");
        QTest::newRow("--chart") << true;
        QTest::newRow("F2") << false;
    }

    // Opened by the option or by its key, the chart is a second framed
    // window of the program, beside the main one, and draws each Step.
    void populationsIsAWindowOfItsOwn()
    {
        QFETCH(bool, byOption);
        WatchedWindow window;
        QVERIFY(window.Start(Seed7() + (byOption ? QStringList{"--chart"} : QStringList{})));
        // Opened with the program, the chart leaves the focus to the main window.
        QTRY_COMPARE(ActiveWindow(), std::optional(window.Id()));
        if (!byOption) {
            QVERIFY(WindowsTitled(PopulationsTitle).isEmpty());
            QVERIFY(PressKeys({"F2"}));
        }
        QTRY_COMPARE(WindowsTitled(PopulationsTitle).size(), 1);
        const XWindow chart = WindowsTitled(PopulationsTitle).front();
        QVERIFY(chart != window.Id());
        QVERIFY(WindowsOfProcess(window.Process().Id()).contains(chart));
        QTRY_VERIFY(IsViewable(chart));
        const auto placement = PlacementOf(chart);
        QVERIFY(placement);
        qInfo() << "chart client" << placement->client << "frame" << placement->frame;
        QVERIFY2(placement->frame.top() > placement->frame.bottom(), "no caption bar above the chart");
        QVERIFY2(!placement->Outer().intersects(PlacementOf(window.Id())->Outer()),
                 "the chart covers the window");

        // At most the square on the one point of an empty ocean, until a
        // Step draws the fish's line across the chart.
        const auto bluePixels = [&] {
            return PixelsOfColour(ScreenPixels(placement->client), qRgb(0, 0, 255));
        };
        QVERIFY(bluePixels() <= 25);
        QVERIFY(window.Click("ButtonFillOceanFish"));
        QVERIFY(window.Click("ButtonStep"));
        QTRY_VERIFY_WITH_TIMEOUT(bluePixels() > 400, 10000);
        QCOMPARE(window.Said(), QStringLiteral("seed 7\n"));
    }
};

QTEST_MAIN(WindowManagerCheck)
#include "window_manager_check.moc"
