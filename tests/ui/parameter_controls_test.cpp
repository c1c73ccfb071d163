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
        TypeInto(form->EditSharksBeginPop, QStringLiteral("60"));
        QCOMPARE(World().params.SharksBeginPop, 60);
        QCOMPARE(form->TrackBarSharksBeginPop->Position(), 60);
        QCOMPARE(form->EditSharksBeginPop->Text(), QStringLiteral("60"));
    }

    void valueBeyondTheRangeSettlesAtItsEnd()
    {
        auto form = ShowFreshForm1();
        TypeInto(form->EditFishBeginPop, QStringLiteral("600"));
        QCOMPARE(World().params.FishBeginPop, 500);
        QCOMPARE(form->TrackBarFishBeginPop->Position(), 500);
        QCOMPARE(form->EditFishBeginPop->Text(), QStringLiteral("500"));
    }

    void valueBeyondTheEndStaysWhileTheSliderStandsThere()
    {
        auto form = ShowFreshForm1();
        form->TrackBarFishBeginPop->SetPosition(500);
        // Select all and type over "500" as one paste, so the slider never leaves its end.
        form->EditFishBeginPop->selectAll();
        form->EditFishBeginPop->insert(QStringLiteral("5000"));
        QCOMPARE(World().params.FishBeginPop, 5000);
        QCOMPARE(form->EditFishBeginPop->Text(), QStringLiteral("5000"));
        QCOMPARE(form->TrackBarFishBeginPop->Position(), 500);

        QTest::keyClick(form->TrackBarFishBeginPop, Qt::Key_Right);
        QCOMPARE(World().params.FishBeginPop, 500);
        QCOMPARE(form->EditFishBeginPop->Text(), QStringLiteral("500"));
    }

    void negativeValueStaysWhileTheSliderStandsAtZero()
    {
        auto form = ShowFreshForm1();
        TypeInto(form->EditFishGestation, QStringLiteral("0"));
        QCOMPARE(form->TrackBarFishGestation->Position(), 0);
        ModalBoxWatcher boxes;
        TypeInto(form->EditFishGestation, QStringLiteral("-7"));
        QCOMPARE(World().params.FishGestation, -7);
        QCOMPARE(form->EditFishGestation->Text(), QStringLiteral("-7"));
        QCOMPARE(form->TrackBarFishGestation->Position(), 0);
        QCOMPARE(boxes.Seen().size(), 1u);  // the lone minus on the way
    }

    void loneMinusIsReportedAndChangesNothing()
    {
        ModalBoxWatcher boxes;
        auto form = ShowFreshForm1();
        TypeInto(form->EditSharksGestation, QStringLiteral("-"));
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'-' is not a valid integer value."));
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("parameter_controls_test"));
        QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
        QCOMPARE(World().params.SharksGestation, 10);
        QCOMPARE(form->TrackBarSharksGestation->Position(), 10);
        QCOMPARE(form->EditSharksGestation->Text(), QStringLiteral("-"));
    }

    void emptiedEditChangesNothingUntilANumberIsTyped()
    {
        auto form = ShowFreshForm1();
        TypeInto(form->EditSharksStomachSize, QString());
        QCOMPARE(World().params.SharksStomachSize, 10);
        QCOMPARE(form->TrackBarSharksStomachSize->Position(), 10);
        QTest::keyClicks(form->EditSharksStomachSize, QStringLiteral("4"));
        QCOMPARE(World().params.SharksStomachSize, 4);
        QCOMPARE(form->TrackBarSharksStomachSize->Position(), 4);
    }

    void textFollowedBySpaceIsRejectedButLeadingSpacesAreNot()
    {
        ModalBoxWatcher boxes;
        auto form = ShowFreshForm1();
        // Pasted whole: typed one key at a time, the first space alone would be rejected.
        form->EditSharksBeginPop->selectAll();
        form->EditSharksBeginPop->insert(QStringLiteral("  42"));
        QCOMPARE(World().params.SharksBeginPop, 42);
        // The slider moved, and its handler wrote the number back plainly.
        QCOMPARE(form->EditSharksBeginPop->Text(), QStringLiteral("42"));
        QTest::keyClick(form->EditSharksBeginPop, Qt::Key_Space);
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'42 ' is not a valid integer value."));
        QCOMPARE(World().params.SharksBeginPop, 42);
    }

    void draggingTheStomachSliderShowsItsValue()
    {
        auto form = ShowFreshForm1();
        DragSliderTo(*form->TrackBarSharksStomachSize, 7);
        QCOMPARE(World().params.SharksStomachSize, 7);
        QCOMPARE(form->EditSharksStomachSize->Text(), QStringLiteral("7"));
    }

    // The thumb pages towards a mouse held in the groove; the edit and the
    // parameter must follow each step, not wait for the release.
    void mouseHeldInTheGrooveKeepsEditAndParameterInStep()
    {
        auto form = ShowFreshForm1();
        TTrackBar& slider = *form->TrackBarSharksGestation;
        SendMouse(slider, QEvent::MouseButtonPress, GrooveNearRightEnd(slider), Qt::LeftButton);
        QTRY_VERIFY(slider.Position() >= 16);
        QCOMPARE(form->EditSharksGestation->Text(), QString::number(slider.Position()));
        QCOMPARE(World().params.SharksGestation, slider.Position());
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
        QTest::keyClick(form->TrackBarFishGestation, Qt::Key(key));
        QCOMPARE(World().params.FishGestation, expected);
        QCOMPARE(form->EditFishGestation->Text(), QString::number(expected));
    }
};

QTEST_MAIN(ParameterControlsTest)
#include "parameter_controls_test.moc"
