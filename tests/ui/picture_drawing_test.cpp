// Drawing on Form1's picture with the mouse, undoing a stroke with Ctrl+Z,
// and what a cell holds when the mouse rests on it: seen in the picture's
// pixels, the cells, the tip and the context menu.

#include "sim/generation_step.h"
#include "tests/ui/form1_fixture.h"
#include "tests/ui/picture_input.h"

#include <QToolTip>
#include <QtTest>

#include <memory>
#include <vector>

using namespace pelik;

namespace {

// Every cell of the current grid that holds a creature.
std::vector<CellPlace> CreatureCells(const OceanWorld& world)
{
    std::vector<CellPlace> cells;
    for (int x = 0; x < DefaultOceanSize.width; ++x) {
        for (int y = 0; y < DefaultOceanSize.height; ++y) {
            if (world.grids.CurrentKind(x, y) != Empty) cells.push_back({x, y});
        }
    }
    return cells;
}

QRgb ColourOfKind(CellKind kind)
{
    switch (kind) {
        case Fish: return Blue;
        case Shark: return Red;
        default: return Aqua;
    }
}

}  // namespace

class PictureDrawingTest : public QObject {
    Q_OBJECT

private slots:
    // A drag from one cell to another covers every cell between them, even
    // when the mouse jumps, and each shows at once in the picture.
    void aDragDrawsALineWithoutGaps_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("kind");
        QTest::newRow("plain: fish") << int{Qt::NoModifier} << int{Fish};
        QTest::newRow("Shift: sharks") << int{Qt::ShiftModifier} << int{Shark};
    }

    void aDragDrawsALineWithoutGaps()
    {
        QFETCH(int, modifiers);
        QFETCH(int, kind);
        auto form = ShowFreshForm1(1);
        TypeInto(EditOf(*form, "SharksStomachSize"), QStringLiteral("7"));
        DragThrough(*form, {PointOfCell(10, 20), PointOfCell(30, 20), PointOfCell(30, 25)},
                    Qt::KeyboardModifiers(modifiers));
        const std::vector<CellPlace> drawn = CreatureCells(form->World());
        QCOMPARE(drawn.size(), 21u + 5u);
        const Cell expected{kind, 0, kind == Shark ? 7 : 0};
        for (const CellPlace cell : drawn) {
            QVERIFY(cell.y == 20 ? cell.x >= 10 && cell.x <= 30 : cell.x == 30 && cell.y <= 25);
            QCOMPARE(form->World().grids.Current(cell.x, cell.y), expected);
            QCOMPARE(ShownColourOf(*form, cell.x, cell.y), ColourOfKind(static_cast<CellKind>(kind)));
        }
        QCOMPARE(form->World().Iterations, 0);
        // The rest of the picture was never painted.
        QCOMPARE(ShownColourOf(*form, 9, 20), Background);
    }

    // Ctrl draws water whatever is chosen; the menu chooses what a plain
    // drag draws.
    void theMenuChoosesWhatAPlainDragDraws()
    {
        auto form = ShowFreshForm1(2);
        ChooseFromPictureMenu(*form, "ActionDrawSharks");
        QCOMPARE(form->DrawingKind(), Shark);
        DragThrough(*form, {PointOfCell(5, 5), PointOfCell(8, 5)});
        for (int x = 5; x <= 8; ++x) QCOMPARE(form->World().grids.CurrentKind(x, 5), int{Shark});
        DragThrough(*form, {PointOfCell(6, 5), PointOfCell(7, 5)}, Qt::ControlModifier);
        QCOMPARE(form->World().grids.Current(6, 5), Cell{});
        QCOMPARE(ShownColourOf(*form, 7, 5), Aqua);
        QCOMPARE(form->World().grids.CurrentKind(8, 5), int{Shark});
        ChooseFromPictureMenu(*form, "ActionDrawFish");
        DragThrough(*form, {PointOfCell(6, 5)});
        QCOMPARE(form->World().grids.CurrentKind(6, 5), int{Fish});
    }

    // A drag that leaves the picture draws along its edge, and no control
    // under the mouse takes the drag.
    void aDragOffThePictureDrawsAlongItsEdge()
    {
        auto form = ShowFreshForm1(3);
        const int right = PictureLeft + PictureSide + 90;
        DragThrough(*form, {PointOfCell(97, 50), QPoint(right, PointOfCell(0, 50).y()),
                            QPoint(right, PointOfCell(0, 40).y()), QPoint(right, -30)});
        QCOMPARE(form->World().grids.CurrentKind(97, 50), int{Fish});
        QCOMPARE(form->World().grids.CurrentKind(98, 50), int{Fish});
        for (int y = 0; y <= 50; ++y) QCOMPARE(form->World().grids.CurrentKind(99, y), int{Fish});
        QCOMPARE(CountPopulation(form->World()).fish, 2 + 51);
    }

    // Each Ctrl+Z takes back one stroke, the last first, and shows what the
    // cells held before it; a stroke that changed nothing takes back nothing.
    void ctrlZUndoesTheLastStroke()
    {
        auto form = ShowFreshForm1(4);
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        const OceanGrid filled = ToGrid(form->World().grids.CurrentView());
        const QImage filledPicture = form->grab(OceanArea).toImage();
        DragThrough(*form, {PointOfCell(0, 0), PointOfCell(99, 99)}, Qt::ShiftModifier);
        const OceanGrid sharks = ToGrid(form->World().grids.CurrentView());
        const QImage sharksPicture = form->grab(OceanArea).toImage();
        DragThrough(*form, {PointOfCell(0, 99), PointOfCell(99, 0)});
        const OceanGrid fish = ToGrid(form->World().grids.CurrentView());
        DragThrough(*form, {PointOfCell(0, 99), PointOfCell(99, 0)});
        QVERIFY(ToGrid(form->World().grids.CurrentView()) == fish);
        QVERIFY(form->ActionNamed(QStringLiteral("ActionUndoStroke"))->isEnabled());

        const std::vector<const OceanGrid*> steps{&fish, &sharks, &filled, &filled};
        for (const OceanGrid* expected : steps) {
            QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(ToGrid(form->World().grids.CurrentView()) == *expected);
            if (expected == &sharks) QCOMPARE(form->grab(OceanArea).toImage(), sharksPicture);
        }
        QCOMPARE(form->grab(OceanArea).toImage(), filledPicture);
        QVERIFY(!form->ActionNamed(QStringLiteral("ActionUndoStroke"))->isEnabled());
    }

    // Ctrl+Z typed where the keys go: after a stroke, to the picture, even
    // when an edit had the focus before; in the edit, to its own text.
    void ctrlZAfterTypingUndoesTheStroke()
    {
        auto form = ShowFreshForm1(6);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        TEdit* edit = EditOf(*form, "FishGestation");
        edit->setFocus();
        TypeInto(edit, QStringLiteral("3"));
        QCOMPARE(edit->Text(), QStringLiteral("3"));
        DragThrough(*form, {PointOfCell(1, 1), PointOfCell(1, 9)});
        QCOMPARE(CountPopulation(form->World()).fish, 9);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CountPopulation(form->World()).fish, 0);
        QCOMPARE(edit->Text(), QStringLiteral("3"));
        DragThrough(*form, {PointOfCell(2, 1), PointOfCell(2, 9)});
        edit->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->Text(), QStringLiteral("5"));
        QCOMPARE(CountPopulation(form->World()).fish, 9);
    }

    // Once a generation has been made from a drawing, or a command changed
    // the ocean, the drawing is part of the run: there is nothing to undo.
    void aGenerationOrACommandEndsTheUndo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Step") << "ButtonStep";
        QTest::newRow("Put in Sharks") << "ButtonFillOceanSharks";
        QTest::newRow("Empty") << "ButtonEmpty";
        QTest::newRow("Initialize") << "ButtonInitialize";
    }

    void aGenerationOrACommandEndsTheUndo()
    {
        QFETCH(QString, button);
        auto form = ShowFreshForm1(5);
        DragThrough(*form, {PointOfCell(40, 40), PointOfCell(45, 40)});
        QTest::mouseClick(Named<TButton>(*form, button), Qt::LeftButton);
        const OceanGrid after = ToGrid(form->World().grids.CurrentView());
        QVERIFY(!form->ActionNamed(QStringLiteral("ActionUndoStroke"))->isEnabled());
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ToGrid(form->World().grids.CurrentView()) == after);
    }

    // Drawing draws nothing from the random source: the generations that
    // follow are those of a world given the same cells by hand.
    void aDrawnOceanRunsAsTheSameCellsPutInByHand()
    {
        auto form = ShowFreshForm1(7);
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        DragThrough(*form, {PointOfCell(20, 60), PointOfCell(60, 20)}, Qt::ShiftModifier);
        DragThrough(*form, {PointOfCell(50, 50), PointOfCell(50, 70)});
        auto twin = std::make_unique<OceanWorld>();
        InitializeOcean(*twin, 7);
        PutInFish(*twin);
        SetCurrentGrid(twin->grids, ToGrid(form->World().grids.CurrentView()));
        QVERIFY(twin->random == form->World().random);
        for (int step = 0; step < 20; ++step) {
            QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
            StepGeneration(*twin);
        }
        QVERIFY(ToGrid(form->World().grids.CurrentView()) == ToGrid(twin->grids.CurrentView()));
        QVERIFY(form->World().random == twin->random);
    }

    // During "Go" a drag draws between two generations, and the generations
    // that follow are made from the drawn cells.
    void drawingDuringARunActsBetweenGenerations()
    {
        auto form = ShowFreshForm1(8);
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        std::unique_ptr<OceanWorld> twin;
        int drawnAt = -1;
        DuringRun(*form, {[&] {
                              DragThrough(*form, {PointOfCell(0, 0), PointOfCell(99, 0)}, Qt::ShiftModifier);
                              drawnAt = form->World().Iterations;
                              twin = std::make_unique<OceanWorld>(form->World());
                          },
                          [] {}, [] {}});
        QVERIFY(twin != nullptr);
        for (int x = 0; x < DefaultOceanSize.width; ++x) QCOMPARE(twin->grids.CurrentKind(x, 0), int{Shark});
        QVERIFY(form->World().Iterations > drawnAt);
        while (twin->Iterations < form->World().Iterations) StepGeneration(*twin);
        QVERIFY(ToGrid(form->World().grids.CurrentView()) == ToGrid(twin->grids.CurrentView()));
    }

    // Resting on a cell shows what it holds; the tip follows the cell as
    // generations change it, and goes outside the picture.
    void hoveringACellTellsWhatItHolds()
    {
        auto form = ShowFreshForm1(9);
        form->World().grids.SetCurrent(12, 40, Cell{Shark, 3, 17});
        QTest::mouseMove(form.get(), PointOfCell(12, 40));
        QTRY_VERIFY(QToolTip::isVisible());
        const int priority = form->World().priorities[12][40];
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("Cell (12, 40): shark, breed timer 3, stomach 17, birth priority %1")
                     .arg(priority));
        QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        const Cell now = form->World().grids.Current(12, 40);
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("Cell (12, 40): %1, breed timer %2, stomach %3, birth priority %4")
                     .arg(now.kind == Shark ? "shark" : "water")
                     .arg(now.breedTimer)
                     .arg(now.stomach)
                     .arg(priority));
        QTest::mouseMove(form.get(), PointOfCell(0, 99));
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("Cell (0, 99): water, breed timer 0, stomach 0, birth priority %1")
                         .arg(form->World().priorities[0][99]));
        QTest::mouseMove(form.get(), QPoint(5, 5));
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The context menu opened on a cell says what it holds; opened from the
    // keyboard it has no such line.
    void theMenuOnACellTellsWhatItHolds()
    {
        auto form = ShowFreshForm1(10);
        form->World().grids.SetCurrent(3, 4, Cell{Fish, 2, 0});
        QMenu* menu = OpenContextMenu(*form, PointOfCell(3, 4));
        QVERIFY(menu != nullptr);
        const QString line = QStringLiteral("Cell (3, 4): fish, breed timer 2, stomach 0, birth priority %1")
                                 .arg(form->World().priorities[3][4]);
        QVERIFY2(MenuLines(*menu).contains(line), qPrintable(MenuLines(*menu).join(u'\n')));
        menu->close();
        QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(20, 20),
                                       form->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(form.get(), &fromKeyboard);
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QVERIFY(MenuLines(*menu).filter(QStringLiteral("Cell (")).isEmpty());
        menu->close();
    }
};

QTEST_MAIN(PictureDrawingTest)
#include "picture_drawing_test.moc"
