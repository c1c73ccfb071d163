#include "tests/support/modal_box_watcher.h"
#include "tests/support/slider_drag.h"
#include "tests/ui/form1_fixture.h"

#include <QtTest>

using namespace pelik;

class ParameterControlsTest : public QObject {
    Q_OBJECT

private slots:
    void typedValueMovesTheSlider()
    {
        auto form = ShowFreshForm1();
        TypeInto(EditOf(*form, "SharksBeginPop"), QStringLiteral("60"));
        QCOMPARE(form->World().params.SharksBeginPop, 60);
        QCOMPARE(SliderOf(*form, "SharksBeginPop")->Position(), 60);
        QCOMPARE(EditOf(*form, "SharksBeginPop")->Text(), QStringLiteral("60"));
    }

    void valueBeyondTheRangeSettlesAtItsEnd()
    {
        auto form = ShowFreshForm1();
        TypeInto(EditOf(*form, "FishBeginPop"), QStringLiteral("600"));
        QCOMPARE(form->World().params.FishBeginPop, 500);
        QCOMPARE(SliderOf(*form, "FishBeginPop")->Position(), 500);
        QCOMPARE(EditOf(*form, "FishBeginPop")->Text(), QStringLiteral("500"));
    }

    void valueBeyondTheEndStaysWhileTheSliderStandsThere()
    {
        auto form = ShowFreshForm1();
        SliderOf(*form, "FishBeginPop")->SetPosition(500);
        // Select all and type over "500" as one paste, so the slider never leaves its end.
        EditOf(*form, "FishBeginPop")->selectAll();
        EditOf(*form, "FishBeginPop")->insert(QStringLiteral("5000"));
        QCOMPARE(form->World().params.FishBeginPop, 5000);
        QCOMPARE(EditOf(*form, "FishBeginPop")->Text(), QStringLiteral("5000"));
        QCOMPARE(SliderOf(*form, "FishBeginPop")->Position(), 500);

        QTest::keyClick(SliderOf(*form, "FishBeginPop"), Qt::Key_Right);
        QCOMPARE(form->World().params.FishBeginPop, 500);
        QCOMPARE(EditOf(*form, "FishBeginPop")->Text(), QStringLiteral("500"));
    }

    void negativeValueStaysWhileTheSliderStandsAtZero()
    {
        auto form = ShowFreshForm1();
        TypeInto(EditOf(*form, "FishGestation"), QStringLiteral("0"));
        QCOMPARE(SliderOf(*form, "FishGestation")->Position(), 0);
        ModalBoxWatcher boxes;
        TypeInto(EditOf(*form, "FishGestation"), QStringLiteral("-7"));
        QCOMPARE(form->World().params.FishGestation, -7);
        QCOMPARE(EditOf(*form, "FishGestation")->Text(), QStringLiteral("-7"));
        QCOMPARE(SliderOf(*form, "FishGestation")->Position(), 0);
        QCOMPARE(boxes.Seen().size(), 1u);  // the lone minus on the way
    }

    void loneMinusIsReportedAndChangesNothing()
    {
        ModalBoxWatcher boxes;
        auto form = ShowFreshForm1();
        TypeInto(EditOf(*form, "SharksGestation"), QStringLiteral("-"));
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'-' is not a valid integer value."));
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("parameter_controls_test"));
        QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
        QCOMPARE(form->World().params.SharksGestation, 10);
        QCOMPARE(SliderOf(*form, "SharksGestation")->Position(), 10);
        QCOMPARE(EditOf(*form, "SharksGestation")->Text(), QStringLiteral("-"));
    }

    void emptiedEditChangesNothingUntilANumberIsTyped()
    {
        auto form = ShowFreshForm1();
        TypeInto(EditOf(*form, "SharksStomachSize"), QString());
        QCOMPARE(form->World().params.SharksStomachSize, 10);
        QCOMPARE(SliderOf(*form, "SharksStomachSize")->Position(), 10);
        QTest::keyClicks(EditOf(*form, "SharksStomachSize"), QStringLiteral("4"));
        QCOMPARE(form->World().params.SharksStomachSize, 4);
        QCOMPARE(SliderOf(*form, "SharksStomachSize")->Position(), 4);
    }

    void textFollowedBySpaceIsRejectedButLeadingSpacesAreNot()
    {
        ModalBoxWatcher boxes;
        auto form = ShowFreshForm1();
        // Pasted whole: typed one key at a time, the first space alone would be rejected.
        EditOf(*form, "SharksBeginPop")->selectAll();
        EditOf(*form, "SharksBeginPop")->insert(QStringLiteral("  42"));
        QCOMPARE(form->World().params.SharksBeginPop, 42);
        // The slider moved, and its handler wrote the number back plainly.
        QCOMPARE(EditOf(*form, "SharksBeginPop")->Text(), QStringLiteral("42"));
        QTest::keyClick(EditOf(*form, "SharksBeginPop"), Qt::Key_Space);
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'42 ' is not a valid integer value."));
        QCOMPARE(form->World().params.SharksBeginPop, 42);
    }

    void draggingTheStomachSliderShowsItsValue()
    {
        auto form = ShowFreshForm1();
        DragSliderTo(*SliderOf(*form, "SharksStomachSize"), 7);
        QCOMPARE(form->World().params.SharksStomachSize, 7);
        QCOMPARE(EditOf(*form, "SharksStomachSize")->Text(), QStringLiteral("7"));
    }

    // The thumb pages towards a mouse held in the groove; the edit and the
    // parameter must follow each step, not wait for the release.
    void mouseHeldInTheGrooveKeepsEditAndParameterInStep()
    {
        auto form = ShowFreshForm1();
        TTrackBar& slider = *SliderOf(*form, "SharksGestation");
        SendMouse(slider, QEvent::MouseButtonPress, GrooveNearRightEnd(slider), Qt::LeftButton);
        QTRY_VERIFY(slider.Position() >= 16);
        QCOMPARE(EditOf(*form, "SharksGestation")->Text(), QString::number(slider.Position()));
        QCOMPARE(form->World().params.SharksGestation, slider.Position());
        SendMouse(slider, QEvent::MouseButtonRelease, GrooveNearRightEnd(slider), Qt::NoButton);
    }

    void sliderKeysChangeTheParameter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("arrow") << int(Qt::Key_Left) << 4;
        QTest::newRow("page") << int(Qt::Key_PageDown) << 3;
    }

    void sliderKeysChangeTheParameter()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        auto form = ShowFreshForm1();
        QTest::keyClick(SliderOf(*form, "FishGestation"), Qt::Key(key));
        QCOMPARE(form->World().params.FishGestation, expected);
        QCOMPARE(EditOf(*form, "FishGestation")->Text(), QString::number(expected));
    }
};

QTEST_MAIN(ParameterControlsTest)
#include "parameter_controls_test.moc"
