// Oceans of other sizes in Form1's one picture area: drawn whole in whole
// pixels a cell and centred, or sampled when larger than the area; the
// mouse drawing and inspecting the cell it shows; the size reaching the
// ocean from the command line and from an opened state. Seen in the
// picture's pixels, the cells and the tip.

#include "experiment/world_state.h"
#include "sim/generation_step.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/ui/form1_fixture.h"
#include "tests/ui/picture_geometry.h"
#include "tests/ui/picture_input.h"
#include "ui/command_line.h"

#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <chrono>
#include <string>
#include <vector>

using namespace pelik;

Q_DECLARE_METATYPE(pelik::OceanSize)

namespace {

void AddSize(int width, int height) { QTest::addRow("%d x %d", width, height) << OceanSize{width, height}; }

bool RunnerSucceeds(const QStringList& arguments)
{
    std::vector<std::string> command{PELIK_SIM_PROGRAM};
    for (const QString& argument : arguments) command.push_back(argument.toStdString());
    const auto runner = pelik::testing::RunProgram(command, std::chrono::minutes(1));
    if (!runner.Succeeded()) qWarning() << "planet-pelik-sim failed:" << runner.err.c_str();
    return runner.Succeeded();
}

void Open(TForm1& form, FileDialogDriver& dialogs, const QString& path)
{
    dialogs.Next(path);
    PressInWindow(form, Qt::Key_O);
}

void Click(TForm1& form, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(&form, Qt::LeftButton, modifiers, at);
}

}  // namespace

class PictureSizesTest : public QObject {
    Q_OBJECT

private slots:
    // Every pixel of the area: the cell it should show, or the margin.
    void anOceanThatFitsIsDrawnInWholePixelsCentred_data()
    {
        QTest::addColumn<OceanSize>("size");
        AddSize(100, 100);
        AddSize(7, 13);
        AddSize(150, 40);
        AddSize(200, 50);
        AddSize(101, 99);
        AddSize(1, 1);
        AddSize(300, 1);
        AddSize(33, 300);
    }

    void anOceanThatFitsIsDrawnInWholePixelsCentred()
    {
        QFETCH(OceanSize, size);
        auto form = ShowForm1OfSize(size, 1);
        QCOMPARE(form->World().Size(), size);
        PaintStripes(form->World());
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const ExpectedPicture expected = FittedPicture(size);
        QCOMPARE(ShownArea(*form), ExpectedArea(expected, form->World().grids.CurrentView()));
        QCOMPARE(form->World().Iterations, 0);
        // Outside the area nothing is painted.
        QCOMPARE(ClientPixel(*form, 310, 310), Background);
        QCOMPARE(ClientPixel(*form, 9, 9), Background);
    }

    // An ocean larger than the area shows whole, shrunk and keeping its
    // shape: each pixel the cell under its middle.
    void aLargerOceanIsSampledKeepingItsShape_data()
    {
        QTest::addColumn<OceanSize>("size");
        AddSize(1000, 1000);
        AddSize(1000, 200);
        AddSize(301, 300);
        AddSize(50, 400);
        AddSize(4000, 3);
    }

    void aLargerOceanIsSampledKeepingItsShape()
    {
        QFETCH(OceanSize, size);
        auto form = ShowForm1OfSize(size, 2);
        PaintStripes(form->World());
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const ExpectedPicture expected = FittedPicture(size);
        QCOMPARE(ShownArea(*form), ExpectedArea(expected, form->World().grids.CurrentView()));
        const int longest = std::max(size.width, size.height);
        QCOMPARE(expected.shown.width(), (size.width * 300 + longest - 1) / longest);
    }

    // A click puts the chosen kind in the cell the pixel under the mouse
    // shows, and the pixel shows it at once; a click in a margin draws
    // nothing.
    void aClickDrawsTheCellItsPixelShows_data()
    {
        QTest::addColumn<OceanSize>("size");
        AddSize(7, 13);
        AddSize(150, 40);
        AddSize(1000, 1000);
        AddSize(1000, 200);
    }

    void aClickDrawsTheCellItsPixelShows()
    {
        QFETCH(OceanSize, size);
        auto form = ShowForm1OfSize(size, 3);
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const ExpectedPicture expected = FittedPicture(size);
        const QRect shown = expected.shown;
        const std::vector<QPoint> points{shown.topLeft(), shown.bottomRight(), shown.center(),
                                         QPoint(shown.left() + shown.width() / 3, shown.bottom() - 1)};
        std::int64_t drawn = 0;
        for (const QPoint at : points) {
            const CellPlace cell = *expected.CellAt(at);
            Click(*form, at, Qt::ShiftModifier);
            QCOMPARE(form->World().grids.Current(cell.x, cell.y), (Cell{Shark, 0, 10}));
            QCOMPARE(ClientPixel(*form, at.x(), at.y()), Red);
            QCOMPARE(CountPopulation(form->World()).sharks, ++drawn);
        }
        for (const QPoint margin :
             {QPoint(shown.left() - 1, shown.top()), QPoint(shown.left(), shown.top() - 1)}) {
            if (!OceanArea.contains(margin)) continue;
            Click(*form, margin);
            QCOMPARE(CountPopulation(form->World()).fish, 0);
            QCOMPARE(ClientPixel(*form, margin.x(), margin.y()), Background);
        }
    }

    // Sampled, a drag from pixel to pixel covers every cell between the
    // ones they show: the line has no gaps in the ocean.
    void aDragOnASampledOceanLeavesNoGaps()
    {
        auto form = ShowForm1OfSize({1000, 1000}, 4);
        const ExpectedPicture expected = FittedPicture({1000, 1000});
        const QPoint from(110, 150);
        const QPoint to(140, 150);
        DragThrough(*form, {from, QPoint(125, 150), to});
        const CellPlace first = *expected.CellAt(from);
        const CellPlace last = *expected.CellAt(to);
        QCOMPARE(CountPopulation(form->World()).fish, last.x - first.x + 1);
        for (int x = first.x; x <= last.x; ++x)
            QCOMPARE(form->World().grids.CurrentKind(x, first.y), int{Fish});
    }

    // Resting on a cell's pixels tells what that cell holds.
    void hoveringTellsTheCellAtAnySize_data()
    {
        QTest::addColumn<OceanSize>("size");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("7 x 13") << OceanSize{7, 13} << 3 << 12;
        QTest::newRow("150 x 40") << OceanSize{150, 40} << 149 << 0;
    }

    void hoveringTellsTheCellAtAnySize()
    {
        QFETCH(OceanSize, size);
        QFETCH(int, x);
        QFETCH(int, y);
        auto form = ShowForm1OfSize(size, 5);
        form->World().grids.SetCurrent(x, y, Cell{Fish, 4, 0});
        QTest::mouseMove(form.get(), FittedPicture(size).PointOf(x, y));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("Cell (%1, %2): fish, breed timer 4, stomach 0, birth priority %3")
                     .arg(x)
                     .arg(y)
                     .arg(form->World().priorities[x][y]));
    }

    // planet-pelik --width 200 --height 50: the first Initialize makes that
    // ocean, and its generations are the engine's at that size.
    void theCommandLinesSizeIsTheOceansSize()
    {
        const std::vector<std::string> words{"--seed",   "5",  "--width",    "200",
                                             "--height", "50", "--fish-pop", "900"};
        const std::vector<std::string_view> args(words.begin(), words.end());
        const ParsedWindowOptions parsed = ParseWindowOptions(args);
        QVERIFY2(parsed.options.has_value(), parsed.error.c_str());
        auto form = ShowAndWait(std::make_unique<TForm1>(parsed.options->start));
        QCOMPARE(form->World().Size(), (OceanSize{200, 50}));
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        QTest::mouseClick(form->ButtonFillOceanSharks, Qt::LeftButton);
        for (int step = 0; step < 3; ++step) QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        OceanWorld twin;
        twin.params.FishBeginPop = 900;
        InitializeOcean(twin, 5, {200, 50});
        PutInFish(twin);
        PutInSharks(twin);
        for (int step = 0; step < 3; ++step) StepGeneration(twin);
        QVERIFY(ToGrid(form->World().grids.CurrentView()) == ToGrid(twin.grids.CurrentView()));
        QCOMPARE(ShownArea(*form), ExpectedArea(FittedPicture({200, 50}), twin.grids.CurrentView()));
    }

    // A state of another size opens as that ocean, the old picture's
    // squares gone from the margins, and Step goes on as the runner does;
    // a list of cells is placed in the ocean of the window's size.
    void anOpenedStateOfAnotherSizeShowsThatOcean()
    {
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        auto form = FilledForm1(6);
        TypeInto(EditOf(*form, "FishBeginPop"), QStringLiteral("20000"));
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const QString small = folder.filePath(QStringLiteral("small.state"));
        const QString stepped = folder.filePath(QStringLiteral("stepped.state"));
        QVERIFY(RunnerSucceeds({"--seed", "9", "--width", "7", "--height", "13", "--fish-pop", "30",
                                "--generations", "4", "--save-state", small, "--csv", "/dev/null"}));
        QVERIFY(RunnerSucceeds(
            {"--load-state", small, "--generations", "2", "--save-state", stepped, "--csv", "/dev/null"}));
        Open(*form, dialogs, small);
        QCOMPARE(form->World().Size(), (OceanSize{7, 13}));
        QCOMPARE(form->World().Iterations, 4);
        QCOMPARE(ShownArea(*form), ExpectedArea(FittedPicture({7, 13}), form->World().grids.CurrentView()));
        for (int step = 0; step < 2; ++step) QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        QCOMPARE(QByteArray::fromStdString(experiment::StateText(form->World(), 9)), FileBytes(stepped));

        const QString cells = folder.filePath(QStringLiteral("cells.txt"));
        WriteFileBytes(cells, "6 12 2 0 3\n");
        Open(*form, dialogs, cells);
        QCOMPARE(form->World().Size(), (OceanSize{7, 13}));
        QCOMPARE(form->World().grids.Current(6, 12), (Cell{Shark, 0, 3}));
        const QPoint drawn = FittedPicture({7, 13}).PointOf(6, 12);
        QCOMPARE(ClientPixel(*form, drawn.x(), drawn.y()), Red);
        QCOMPARE(ClientPixel(*form, 11, 11), Background);
    }
};

QTEST_MAIN(PictureSizesTest)
#include "picture_sizes_test.moc"
