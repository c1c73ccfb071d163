/*
 * Checks how a parameter's edit, its slider and the value in World().params follow one another. A
 * valid number in the edit sets the parameter and moves the slider, and a slider that moves writes
 * its position back to both. The slider stops at the ends of its range, so a number beyond them
 * survives only if the slider was already standing at that end. Tests that expect an error box
 * create a ModalBoxWatcher before the keystroke that raises it.
 */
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
        forms::TEdit* edit = EditOf(*form, "SharksBeginPop");
        forms::TTrackBar* slider = SliderOf(*form, "SharksBeginPop");
        // The keys arrive one by one, so the parameter passes through 6 on its way to 60. A
        // write-back in between must leave the cursor behind the 6, or the 0 would land in front
        // of it.
        TypeInto(edit, QStringLiteral("60"));
        QCOMPARE(form->World().params.SharksBeginPop, 60);
        QCOMPARE(slider->Position(), 60);
        QCOMPARE(edit->Text(), QStringLiteral("60"));
    }

    void valueBeyondTheRangeSettlesAtItsEnd()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "FishBeginPop");
        forms::TTrackBar* slider = SliderOf(*form, "FishBeginPop");
        // After "60" the slider stands at 60. The last 0 makes 600, the slider moves to its end at
        // 500, and that move writes 500 over both the text and the parameter.
        TypeInto(edit, QStringLiteral("600"));
        QCOMPARE(form->World().params.FishBeginPop, 500);
        QCOMPARE(slider->Position(), 500);
        QCOMPARE(edit->Text(), QStringLiteral("500"));
    }

    void valueBeyondTheEndStaysWhileTheSliderStandsThere()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "FishBeginPop");
        forms::TTrackBar* slider = SliderOf(*form, "FishBeginPop");
        // Puts the slider at its end beforehand. Asked for 5000 it then has nowhere to move, so no
        // write-back replaces the larger number.
        slider->SetPosition(500);
        // Select all and type over "500" as one paste, so the slider never leaves its end.
        edit->selectAll();
        edit->insert(QStringLiteral("5000"));
        QCOMPARE(form->World().params.FishBeginPop, 5000);
        QCOMPARE(edit->Text(), QStringLiteral("5000"));
        QCOMPARE(slider->Position(), 500);

        // The slider cannot go beyond 500, yet the key press still makes its position count again
        // and replaces the 5000.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(form->World().params.FishBeginPop, 500);
        QCOMPARE(edit->Text(), QStringLiteral("500"));
    }

    void negativeValueStaysWhileTheSliderStandsAtZero()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "FishGestation");
        forms::TTrackBar* slider = SliderOf(*form, "FishGestation");
        // Brings the slider from 5 to 0 first. Otherwise -7 would move it to 0, and the write-back
        // would replace the negative number.
        TypeInto(edit, QStringLiteral("0"));
        QCOMPARE(slider->Position(), 0);
        ModalBoxWatcher boxes;
        TypeInto(edit, QStringLiteral("-7"));
        QCOMPARE(form->World().params.FishGestation, -7);
        QCOMPARE(edit->Text(), QStringLiteral("-7"));
        QCOMPARE(slider->Position(), 0);
        QCOMPARE(boxes.Seen().size(), 1u);  // the lone minus on the way
    }

    void loneMinusIsReportedAndChangesNothing()
    {
        ModalBoxWatcher boxes;
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "SharksGestation");
        forms::TTrackBar* slider = SliderOf(*form, "SharksGestation");
        TypeInto(edit, QStringLiteral("-"));
        QCOMPARE(boxes.Seen().size(), 1u);
        // The message quotes the rejected text, and that text stays in the edit for the user to
        // correct.
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'-' is not a valid integer value."));
        // The name of this test program, not the caption of the window.
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("parameter_controls_test"));
        QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
        QCOMPARE(form->World().params.SharksGestation, 10);
        QCOMPARE(slider->Position(), 10);
        QCOMPARE(edit->Text(), QStringLiteral("-"));
    }

    void emptiedEditChangesNothingUntilANumberIsTyped()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "SharksStomachSize");
        forms::TTrackBar* slider = SliderOf(*form, "SharksStomachSize");
        // Empty text is passed over without a box, unlike a lone minus, and the parameter keeps
        // its last valid value of 10.
        TypeInto(edit, QString());
        QCOMPARE(form->World().params.SharksStomachSize, 10);
        QCOMPARE(slider->Position(), 10);
        // The edit is already empty, so the key is sent without selecting anything first.
        QTest::keyClicks(edit, QStringLiteral("4"));
        QCOMPARE(form->World().params.SharksStomachSize, 4);
        QCOMPARE(slider->Position(), 4);
    }

    void textFollowedBySpaceIsRejectedButLeadingSpacesAreNot()
    {
        ModalBoxWatcher boxes;
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "SharksBeginPop");
        // Pasted whole: typed one key at a time, the first space alone would be rejected.
        edit->selectAll();
        edit->insert(QStringLiteral("  42"));
        QCOMPARE(form->World().params.SharksBeginPop, 42);
        // The slider moved, and its handler wrote the number back plainly.
        QCOMPARE(edit->Text(), QStringLiteral("42"));
        QTest::keyClick(edit, Qt::Key_Space);
        // A single box for the whole test also proves that the pasted leading spaces raised none.
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'42 ' is not a valid integer value."));
        QCOMPARE(form->World().params.SharksBeginPop, 42);
    }

    void draggingTheStomachSliderShowsItsValue()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "SharksStomachSize");
        forms::TTrackBar* slider = SliderOf(*form, "SharksStomachSize");
        // Starts from the default of 10, so the 7 can only come from the drag.
        DragSliderTo(*slider, 7);
        QCOMPARE(form->World().params.SharksStomachSize, 7);
        QCOMPARE(edit->Text(), QStringLiteral("7"));
    }

    // The thumb pages towards a mouse held in the groove; the edit and the
    // parameter must follow each step, not wait for the release.
    void mouseHeldInTheGrooveKeepsEditAndParameterInStep()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "SharksGestation");
        TTrackBar& slider = *SliderOf(*form, "SharksGestation");
        // A press without its release, which a mouseClick could not give: the slider has to repeat
        // by itself while the button is down.
        SendMouse(slider, QEvent::MouseButtonPress, GrooveNearRightEnd(slider), Qt::LeftButton);
        // From 10 in pages of 2, the slider passes 12 and 14 before it reaches 16. One page would
        // stop at 12, so 16 proves the repeat. The macro runs the event loop while it waits.
        QTRY_VERIFY(slider.Position() >= 16);
        // No events are handled between these comparisons, so the position cannot move on while
        // they are made.
        QCOMPARE(edit->Text(), QString::number(slider.Position()));
        QCOMPARE(form->World().params.SharksGestation, slider.Position());
        SendMouse(slider, QEvent::MouseButtonRelease, GrooveNearRightEnd(slider), Qt::NoButton);
    }

    void sliderKeysChangeTheParameter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // Both rows start from the default of 5: an arrow takes off 1 and leaves 4, a page takes
        // off 2 and leaves 3.
        QTest::newRow("arrow") << int(Qt::Key_Left) << 4;
        QTest::newRow("page") << int(Qt::Key_PageDown) << 3;
    }

    void sliderKeysChangeTheParameter()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "FishGestation");
        forms::TTrackBar* slider = SliderOf(*form, "FishGestation");
        QTest::keyClick(slider, Qt::Key(key));
        QCOMPARE(form->World().params.FishGestation, expected);
        QCOMPARE(edit->Text(), QString::number(expected));
    }
};

QTEST_MAIN(ParameterControlsTest)
#include "parameter_controls_test.moc"
