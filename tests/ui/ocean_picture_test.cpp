/*
 * Writes cells straight into the form's world, presses Render and reads pixels back from the
 * window. A cell at column c and row r covers 3 by 3 pixels from x = 10 + 3c and y = 10 + 3r, so
 * 100 cells fill the 300 pixel square.
 */
#include "tests/ui/form1_fixture.h"

#include <QtTest>

using namespace pelik;

class OceanPictureTest : public QObject {
    Q_OBJECT

private slots:
    void renderOfAnEmptyOceanIsAnAquaSquare()
    {
        auto form = ShowFreshForm1();
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        QVERIFY(AllPixels(*form, QRect(10, 10, 300, 300), Aqua));
        // The pixels just outside two corners must keep the window's colour, which catches a
        // square that is shifted or one pixel too large.
        QCOMPARE(ClientPixel(*form, 9, 9), Background);
        QCOMPARE(ClientPixel(*form, 310, 310), Background);
        QCOMPARE(ClientPixel(*form, 309, 310), Background);
        QCOMPARE(form->World().Iterations, 0);
    }

    void creaturesAreSquaresAtTheirCells()
    {
        auto form = ShowFreshForm1();
        form->World().grids.SetCurrent(0, 0, Cell{Fish, 0, 0});
        form->World().grids.SetCurrent(99, 0, Cell{Shark, 0, 0});
        // Column 5, row 98: x = 10 + 15 = 25 and y = 10 + 294 = 304. Unequal numbers reveal
        // swapped axes.
        form->World().grids.SetCurrent(5, 98, Cell{Fish, 0, 0});
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        QVERIFY(AllPixels(*form, QRect(10, 10, 3, 3), Blue));
        QVERIFY(AllPixels(*form, QRect(307, 10, 3, 3), Red));
        QVERIFY(AllPixels(*form, QRect(25, 304, 3, 3), Blue));
        QCOMPARE(ClientPixel(*form, 13, 10), Aqua);
        QCOMPARE(ClientPixel(*form, 10, 13), Aqua);
        QCOMPARE(ClientPixel(*form, 306, 10), Aqua);
    }

    void aCellOfUnknownKindKeepsWhatWasPaintedThere()
    {
        auto form = ShowFreshForm1();
        form->World().grids.SetCurrent(50, 50, Cell{Shark, 0, 0});
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        form->World().grids.SetCurrent(50, 50, Cell{7, 0, 0});
        form->World().grids.SetCurrent(51, 50, Cell{-1, 0, 0});
        // Render does not clear the square first: cell 50 keeps its red from the earlier render,
        // cell 51 its aqua.
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        QVERIFY(AllPixels(*form, QRect(160, 160, 3, 3), Red));
        QVERIFY(AllPixels(*form, QRect(163, 160, 3, 3), Aqua));
        ClearOcean(form->World());
    }

    void pictureSurvivesTheWindowBeingHiddenAndShown()
    {
        auto form = ShowFreshForm1();
        form->World().grids.SetCurrent(1, 2, Cell{Shark, 0, 0});
        QTest::mouseClick(form->ButtonRenderOcean, Qt::LeftButton);
        form->showMinimized();
        QCoreApplication::processEvents();
        form->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // No second Render was pressed, so the form must have kept the picture itself.
        QVERIFY(AllPixels(*form, QRect(13, 16, 3, 3), Red));
    }
};

QTEST_MAIN(OceanPictureTest)
#include "ocean_picture_test.moc"
