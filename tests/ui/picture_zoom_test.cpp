// Zooming and moving the view of an ocean larger than Form1's picture:
// the wheel about the mouse, the keys and the context menu about the
// middle, the middle button's drag (or a plain one, when the menu says so),
// and the key that shows the whole ocean again. Seen in the picture's
// pixels; the world never changes. An ocean that fits takes none of it.

#include "sim/generation_step.h"
#include "tests/ui/form1_fixture.h"
#include "tests/ui/picture_geometry.h"
#include "tests/ui/picture_input.h"

#include <QtTest>

#include <memory>
#include <vector>

using namespace pelik;

Q_DECLARE_METATYPE(pelik::OceanSize)

namespace {

constexpr OceanSize Large{1000, 1000};

// One notch of the wheel at a client point, up (zoom in) or down.
void TurnWheel(TForm1& form, QPoint at, int notches)
{
    QWheelEvent wheel(QPointF(at), QPointF(form.mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form, &wheel);
}

void MiddleDrag(TForm1& form, QPoint from, QPoint to)
{
    QTest::mousePress(&form, Qt::MiddleButton, Qt::NoModifier, from);
    QTest::mouseMove(&form, (from + to) / 2);
    QTest::mouseMove(&form, to);
    QTest::mouseRelease(&form, Qt::MiddleButton, Qt::NoModifier, to);
}

int RedPixels(TForm1& form) { return PixelsOfColour(form, OceanArea, Red); }

// A block of sharks in open water, three cells a side about a cell.
void PutSharksAround(OceanWorld& world, CellPlace middle)
{
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            world.grids.SetCurrent(middle.x + dx, middle.y + dy, Cell{Shark, 0, 0});
    }
}

// The world as a user could tell it apart: cells, generation, random source.
struct WorldSeen {
    OceanGrid grid;
    int iterations;
    std::mt19937 random;

    explicit WorldSeen(const OceanWorld& world)
        : grid(ToGrid(world.grids.CurrentView())), iterations(world.Iterations), random(world.random)
    {
    }
    bool operator==(const WorldSeen& other) const
    {
        return grid == other.grid && iterations == other.iterations && random == other.random;
    }
};

// Zoomed in by the notches about the area's corner, then moved as far as
// the ocean's top-left corner goes: the area's pixel (10 + i, 10 + j) then
// shows cell (i / k, j / k) at k pixels a cell.
void ZoomToCorner(TForm1& form, int notches)
{
    TurnWheel(form, QPoint(10, 10), notches);
    for (int drag = 0; drag < 60; ++drag) MiddleDrag(form, QPoint(20, 20), QPoint(300, 300));
}

}  // namespace

class PictureZoomTest : public QObject {
    Q_OBJECT

private slots:
    // Each notch is one step, 0.3 to 0.5, 1, 2, 4, 8 and 16 pixels a cell,
    // about the cell under the mouse; then back down to the whole ocean.
    void theWheelZoomsInStepsAboutTheMouse()
    {
        auto form = ShowForm1OfSize(Large, 1);
        const ExpectedPicture fitted = FittedPicture(Large);
        const QPoint mouse(90, 230);
        const CellPlace under = *fitted.CellAt(mouse);
        PutSharksAround(form->World(), under);
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const QImage whole = ShownArea(*form);
        const WorldSeen before(form->World());

        TurnWheel(*form, mouse, 1);
        QCOMPARE(ClientPixel(*form, mouse.x(), mouse.y()), Red);
        for (const int pixels : {1, 2, 4, 8, 16}) {
            TurnWheel(*form, mouse, 1);
            QCOMPARE(ClientPixel(*form, mouse.x(), mouse.y()), Red);
            QCOMPARE(RedPixels(*form), 9 * pixels * pixels);
        }
        TurnWheel(*form, mouse, 1);
        QCOMPARE(RedPixels(*form), 9 * 16 * 16);
        for (const int pixels : {8, 4, 2, 1}) {
            TurnWheel(*form, mouse, -1);
            QCOMPARE(RedPixels(*form), 9 * pixels * pixels);
        }
        TurnWheel(*form, mouse, -5);
        QCOMPARE(ShownArea(*form), whole);
        QVERIFY(WorldSeen(form->World()) == before);
    }

    // Zoomed in, the keys and the menu zoom about the middle of the
    // picture; Ctrl+0 shows the whole ocean as it first showed.
    void keysAndTheMenuZoomAndShowTheWholeOcean()
    {
        auto form = ShowForm1OfSize(Large, 2);
        const CellPlace middle = *FittedPicture(Large).CellAt(OceanArea.center());
        PutSharksAround(form->World(), middle);
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const QImage whole = ShownArea(*form);
        const WorldSeen before(form->World());
        PressInWindow(*form, Qt::Key_Plus);
        PressInWindow(*form, Qt::Key_Equal);
        QCOMPARE(RedPixels(*form), 9);
        ChooseFromPictureMenu(*form, "ActionZoomIn");
        QCOMPARE(RedPixels(*form), 9 * 4);
        PressInWindow(*form, Qt::Key_Plus);
        QCOMPARE(RedPixels(*form), 9 * 16);
        PressInWindow(*form, Qt::Key_Minus);
        QCOMPARE(RedPixels(*form), 9 * 4);
        ChooseFromPictureMenu(*form, "ActionZoomOut");
        QCOMPARE(RedPixels(*form), 9);
        PressInWindow(*form, Qt::Key_Plus);
        PressInWindow(*form, Qt::Key_0);
        QCOMPARE(ShownArea(*form), whole);
        QVERIFY(!form->ActionNamed(QStringLiteral("ActionShowWholeOcean"))->isEnabled());
        PressInWindow(*form, Qt::Key_Plus);
        ChooseFromPictureMenu(*form, "ActionShowWholeOcean");
        QCOMPARE(ShownArea(*form), whole);
        QVERIFY(WorldSeen(form->World()) == before);
    }

    // The menu lists the view's commands with their keys and gestures.
    void theMenuListsTheViewsCommands()
    {
        auto form = ShowForm1OfSize(Large, 3);
        QMenu* menu = OpenContextMenu(*form, OceanArea.center());
        QVERIFY(menu != nullptr);
        const QStringList lines = MenuLines(*menu);
        for (const char* line : {"Zoom in\tCtrl++, wheel up", "Zoom out\tCtrl+-, wheel down",
                                 "Show the whole ocean\tCtrl+0", "Move the view\tmiddle drag"})
            QVERIFY2(lines.filter(QString::fromLatin1(line)).size() == 1, qPrintable(lines.join(u'\n')));
        menu->close();
    }

    // The middle button's drag slides the ocean with the mouse, as far as
    // its edges; nothing is drawn.
    void theMiddleButtonMovesTheView()
    {
        auto form = ShowForm1OfSize(Large, 4);
        PaintStripes(form->World());
        form->World().grids.SetCurrent(0, 0, Cell{Shark, 0, 0});
        form->World().grids.SetCurrent(1, 0, Cell{Fish, 0, 0});
        const WorldSeen before(form->World());
        TurnWheel(*form, OceanArea.center(), 4);
        const QImage zoomed = ShownArea(*form);
        const QPoint by(40, -30);
        MiddleDrag(*form, QPoint(160, 160), QPoint(160, 160) + by);
        const QImage moved = ShownArea(*form);
        QCOMPARE(moved.copy(40, 0, 260, 270), zoomed.copy(0, 30, 260, 270));
        QVERIFY(WorldSeen(form->World()) == before);

        ZoomToCorner(*form, 0);
        QVERIFY(AllPixels(*form, QRect(10, 10, 4, 4), Red));
        QVERIFY(AllPixels(*form, QRect(14, 10, 4, 4), Blue));
        QVERIFY(WorldSeen(form->World()) == before);
    }

    // With "Move the view" chosen a plain drag moves it too; Shift and Ctrl
    // still draw, and choosing a kind again draws with a plain drag.
    void aPlainDragMovesTheViewWhenTheMenuSaysSo()
    {
        auto form = ShowForm1OfSize(Large, 5);
        PaintStripes(form->World());
        TurnWheel(*form, OceanArea.center(), 5);
        ChooseFromPictureMenu(*form, "ActionMoveView");
        QVERIFY(form->PlainDragMovesView());
        const WorldSeen before(form->World());
        const QImage zoomed = ShownArea(*form);
        DragThrough(*form, {QPoint(100, 100), QPoint(120, 110), QPoint(150, 130)});
        QCOMPARE(ShownArea(*form).copy(50, 30, 250, 270), zoomed.copy(0, 0, 250, 270));
        QVERIFY(WorldSeen(form->World()) == before);

        ZoomToCorner(*form, 0);
        DragThrough(*form, {QPoint(10 + 8 * 3 + 2, 10 + 8 * 5 + 2)}, Qt::ShiftModifier);
        QCOMPARE(form->World().grids.CurrentKind(3, 5), int{Shark});
        ChooseFromPictureMenu(*form, "ActionDrawFish");
        DragThrough(*form, {QPoint(10 + 8 * 6 + 2, 10 + 8 * 5 + 2), QPoint(10 + 8 * 9 + 2, 10 + 8 * 5 + 2)});
        for (int x = 6; x <= 9; ++x) QCOMPARE(form->World().grids.CurrentKind(x, 5), int{Fish});
    }

    // Zoomed in, a click draws the cell whose square is under the mouse,
    // and Ctrl+Z takes it back; both show at once.
    void drawingWhenZoomedHitsTheCellUnderTheMouse()
    {
        auto form = ShowForm1OfSize(Large, 6);
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        ZoomToCorner(*form, 6);
        const QRect square(10 + 16 * 5, 10 + 16 * 7, 16, 16);
        DragThrough(*form, {square.center()});
        QCOMPARE(form->World().grids.CurrentKind(5, 7), int{Fish});
        QCOMPARE(CountPopulation(form->World()).fish, 1);
        QVERIFY(AllPixels(*form, square, Blue));
        QCOMPARE(PixelsOfColour(*form, OceanArea, Blue), 16 * 16);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CountPopulation(form->World()).fish, 0);
        QVERIFY(AllPixels(*form, square, Aqua));
    }

    // Zooming and moving between generations leave the run as the engine's.
    void theViewNeverChangesTheRun()
    {
        auto form = ShowForm1OfSize(Large, 7);
        TypeInto(EditOf(*form, "FishBeginPop"), QStringLiteral("50000"));
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        QTest::mouseClick(form->ButtonFillOceanSharks, Qt::LeftButton);
        auto twin = std::make_unique<OceanWorld>(form->World());
        for (int step = 0; step < 3; ++step) {
            TurnWheel(*form, QPoint(50 + 60 * step, 200), 2);
            MiddleDrag(*form, QPoint(100, 100), QPoint(60, 130));
            QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
            StepGeneration(*twin);
        }
        PressInWindow(*form, Qt::Key_0);
        QVERIFY(WorldSeen(form->World()) == WorldSeen(*twin));
        QCOMPARE(ShownArea(*form), ExpectedArea(FittedPicture(Large), twin->grids.CurrentView()));
    }

    // An ocean that fits the picture shows whole whatever the wheel, the
    // keys or the middle button do, and the menu offers no zoom.
    void anOceanThatFitsIsNeverZoomed_data()
    {
        QTest::addColumn<OceanSize>("size");
        QTest::newRow("100 x 100") << OceanSize{100, 100};
        QTest::newRow("150 x 40") << OceanSize{150, 40};
        QTest::newRow("300 x 300") << OceanSize{300, 300};
    }

    void anOceanThatFitsIsNeverZoomed()
    {
        QFETCH(OceanSize, size);
        auto form = ShowForm1OfSize(size, 8);
        PaintStripes(form->World());
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const QImage whole = ShownArea(*form);
        const WorldSeen before(form->World());
        TurnWheel(*form, QPoint(100, 100), 3);
        PressInWindow(*form, Qt::Key_Plus);
        MiddleDrag(*form, QPoint(100, 100), QPoint(200, 150));
        PressInWindow(*form, Qt::Key_Minus);
        PressInWindow(*form, Qt::Key_0);
        QCOMPARE(ShownArea(*form), whole);
        QVERIFY(WorldSeen(form->World()) == before);
        for (const char* name : {"ActionZoomIn", "ActionZoomOut", "ActionShowWholeOcean", "ActionMoveView"})
            QVERIFY2(!form->ActionNamed(QString::fromLatin1(name))->isEnabled(), name);
    }

    // An ocean that fits, made after a large one was zoomed, shows whole,
    // and a plain drag draws again.
    void anOceanOfAnotherSizeIsShownWhole()
    {
        auto form = ShowForm1OfSize(Large, 9);
        TurnWheel(*form, OceanArea.center(), 4);
        ChooseFromPictureMenu(*form, "ActionMoveView");
        InitializeOcean(form->World(), 9, {7, 13});
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        QCOMPARE(ShownArea(*form), ExpectedArea(FittedPicture({7, 13}), form->World().grids.CurrentView()));
        DragThrough(*form, {FittedPicture({7, 13}).PointOf(2, 3)});
        QCOMPARE(form->World().grids.CurrentKind(2, 3), int{Fish});
        QVERIFY(!form->PlainDragMovesView());
        QVERIFY(form->ActionNamed(QStringLiteral("ActionDrawFish"))->isChecked());
    }
};

QTEST_MAIN(PictureZoomTest)
#include "picture_zoom_test.moc"
