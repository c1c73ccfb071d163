/*
 * Checks when the edit and the slider run OnChange, and where an exception thrown in it ends up. A
 * write from code runs the handler only when the value really changes, and the edit passes the
 * handler's exception on to the writer. Keys and mouse run it from event handling, where an
 * exception becomes a message box and the control carries on. The key tests never show their
 * window, while the mouse tests wait until ShownSlider's window is exposed before sending events.
 */
#include "forms/controls.h"
#include "forms/exception.h"
#include "tests/support/modal_box_watcher.h"
#include "tests/support/slider_drag.h"

#include <QtTest>

#include <vector>

using forms::TEdit;
using forms::TObject;
using forms::TTrackBar;

// A slider of 0..20 with a tick every 5, 150 pixels long, in a shown window.
struct ShownSlider {
    // Declared before the slider so that it is destroyed after it: the slider then leaves its
    // parent first, and the parent does not try to delete a member as its child.
    QWidget parent;
    TTrackBar slider{&parent};

    ShownSlider()
    {
        parent.resize(200, 60);
        slider.setGeometry(10, 10, 150, 25);
        slider.SetRange(0, 20, 5);
        // Shown last, since a child that exists before its parent is shown becomes visible with
        // it.
        parent.show();
    }
};

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void editWriteOfSameTextRunsNothing()
    {
        QWidget parent;
        TEdit edit(&parent);
        // Written before OnChange is assigned, so this first change is not counted.
        edit.setText(QStringLiteral("60"));
        int changes = 0;
        edit.OnChange = [&](TObject*) { ++changes; };
        edit.SetText(QStringLiteral("60"));
        QCOMPARE(changes, 0);
    }

    void editWriteRunsOnChangeBeforeReturning()
    {
        QWidget parent;
        TEdit edit(&parent);
        std::vector<QString> seen;
        edit.OnChange = [&](TObject* sender) { seen.push_back(static_cast<TEdit*>(sender)->Text()); };
        edit.SetText(QStringLiteral("60"));
        // No events are processed between the write and this check, so the handler must have run
        // inside SetText, with the new text already in place.
        QCOMPARE(seen, std::vector<QString>{QStringLiteral("60")});
    }

    void editWriteLetsOnChangeExceptionReachTheWriter()
    {
        QWidget parent;
        TEdit edit(&parent);
        edit.OnChange = [](TObject*) { throw forms::Exception(QStringLiteral("from the handler")); };
        QVERIFY_THROWS_EXCEPTION(forms::Exception, edit.SetText(QStringLiteral("x")));
        // The text is stored before the handler runs, and the exception does not undo it.
        QCOMPARE(edit.Text(), QStringLiteral("x"));
    }

    void editTypingRunsOnChangePerChange()
    {
        QWidget parent;
        TEdit edit(&parent);
        std::vector<QString> seen;
        edit.OnChange = [&](TObject*) { seen.push_back(edit.Text()); };
        QTest::keyClicks(&edit, QStringLiteral("-5"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        // Two typed characters and one deletion make three changes, each seen with the text as it
        // stands after that key.
        QCOMPARE(seen,
                 (std::vector<QString>{QStringLiteral("-"), QStringLiteral("-5"), QStringLiteral("-")}));
    }

    void editTypingExceptionIsShownAndTypingGoesOn()
    {
        ModalBoxWatcher boxes;
        QWidget parent;
        TEdit edit(&parent);
        edit.OnChange = [&](TObject*) {
            // Throws only while the text is exactly "a", so the second key succeeds and one box is
            // expected in all.
            if (edit.Text() == QStringLiteral("a")) throw forms::EConvertError(QStringLiteral("bad a"));
        };
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QCOMPARE(edit.Text(), QStringLiteral("ab"));
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("bad a."));
    }

    void sliderPositionWrites_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("changes");
        QTest::newRow("inside the range") << 0 << 7 << 7 << 1;
        QTest::newRow("same position") << 7 << 7 << 7 << 0;
        // The position is clamped first and compared afterwards: 50 becomes 20, which is one
        // change from 7 but none from 20 in the next row.
        QTest::newRow("above the range") << 7 << 50 << 20 << 1;
        QTest::newRow("above, already at the end") << 20 << 50 << 20 << 0;
        QTest::newRow("below the range") << 7 << -3 << 0 << 1;
        // The smallest int is written as a subtraction because 2147483648 does not fit in an int
        // literal.
        QTest::newRow("below, already at the start") << 0 << -2147483647 - 1 << 0 << 0;
    }

    void sliderPositionWrites()
    {
        QFETCH(int, start);
        QFETCH(int, written);
        QFETCH(int, expected);
        QFETCH(int, changes);
        QWidget parent;
        TTrackBar slider(&parent);
        slider.SetRange(0, 20, 5);
        // Set before OnChange is attached, so that only the write under test is counted.
        slider.SetPosition(start);
        std::vector<int> seen;
        slider.OnChange = [&](TObject*) { seen.push_back(slider.Position()); };
        slider.SetPosition(written);
        QCOMPARE(slider.Position(), expected);
        QCOMPARE(static_cast<int>(seen.size()), changes);
        for (int position : seen) QCOMPARE(position, expected);
    }

    void sliderKeysRunOnChangeOnPressAndReleaseEvenAtTheEnd_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("arrow steps one") << 5 << int(Qt::Key_Right) << 6;
        QTest::newRow("page steps two") << 5 << int(Qt::Key_PageUp) << 7;
        QTest::newRow("arrow at the end") << 20 << int(Qt::Key_Right) << 20;
    }

    void sliderKeysRunOnChangeOnPressAndReleaseEvenAtTheEnd()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QWidget parent;
        TTrackBar slider(&parent);
        slider.SetRange(0, 20, 5);
        slider.SetPosition(start);
        int changes = 0;
        slider.OnChange = [&](TObject*) { ++changes; };
        QTest::keyClick(&slider, Qt::Key(key));
        QCOMPARE(slider.Position(), expected);
        // keyClick sends a press and a release, and each runs OnChange once, even at 20 where the
        // arrow cannot move the slider.
        QCOMPARE(changes, 2);
    }

    void sliderDragRunsOnChangePerStepAndOnRelease()
    {
        ShownSlider shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.parent));
        TTrackBar& slider = shown.slider;
        std::vector<int> seen;
        slider.OnChange = [&](TObject*) { seen.push_back(slider.Position()); };
        const int moves = DragSliderTo(slider, 7);
        QCOMPARE(slider.Position(), 7);
        // DragSliderTo returns how many moves it made; each runs OnChange once and the release
        // adds one more, so 7 moves would give 8 calls.
        QCOMPARE(static_cast<int>(seen.size()), moves + 1);
        QCOMPARE(seen.back(), 7);
    }

    // Held in the groove, the thumb pages towards the mouse from a timer, with
    // no mouse event in between: each of those steps must reach OnChange too.
    void sliderHeldInTheGrooveRunsOnChangeOnEveryRepeatedStep()
    {
        ShownSlider shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.parent));
        TTrackBar& slider = shown.slider;
        std::vector<int> seen;
        slider.OnChange = [&](TObject*) { seen.push_back(slider.Position()); };
        SendMouse(slider, QEvent::MouseButtonPress, GrooveNearRightEnd(slider), Qt::LeftButton);
        // The button stays down while this runs the event loop, which lets the repeat timer fire.
        // Pages are two wide, so the thumb goes from 0 through 2, 4 and 6 to 8.
        QTRY_VERIFY(slider.Position() >= 8);
        // Must come before the next line, which would otherwise step past the end of a shorter
        // vector. Only the first four entries are compared, since more steps may arrive before the
        // wait notices 8.
        QVERIFY(seen.size() >= 4);
        QCOMPARE(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{2, 4, 6, 8}));
        QCOMPARE(seen.back(), slider.Position());
        SendMouse(slider, QEvent::MouseButtonRelease, GrooveNearRightEnd(slider), Qt::NoButton);
        const int released = slider.Position();
        QTest::qWait(150);  // the repeat has stopped with the release
        QCOMPARE(slider.Position(), released);
        QCOMPARE(seen.back(), released);
    }

    void sliderUserChangeExceptionIsShown()
    {
        ModalBoxWatcher boxes;
        QWidget parent;
        TTrackBar slider(&parent);
        slider.SetRange(0, 20, 5);
        slider.OnChange = [](TObject*) { throw forms::Exception(QStringLiteral("slider says no")); };
        QTest::keyClick(&slider, Qt::Key_Right);
        // The press and the release each run the throwing handler, giving two boxes, yet the step
        // from 0 to 1 is kept.
        QCOMPARE(boxes.Seen().size(), 2u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("slider says no."));
        QCOMPARE(slider.Position(), 1);
    }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
