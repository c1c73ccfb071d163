/*
 * Checks how an application title and a message's closing full stop are worked out, and how a form
 * built from a layout behaves when it binds handlers, meets exceptions in them, is shown, and is
 * drawn on. Both form classes use TestLayout, whose one button names the event ButtonClick;
 * TestForm supplies that handler itself, while HandedForm takes the handler table from the test.
 * QTest runs the private slots, and a slot ending in _data fills the table for its namesake.
 */
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "tests/support/modal_box_watcher.h"

#include <QtTest>

#include <stdexcept>

using forms::TObject;

namespace {

// The button covers x 20 to 39 and y 0 to 9. The canvas tests draw and sample only at x 6 and
// below, so the button never hides what they check; keep that corner free when adding controls.
const forms::FormLayout TestLayout{
    .Name = "TestForm",
    .Caption = "Test",
    .ClientWidth = 40,
    .ClientHeight = 30,
    .Color = forms::RGB(64, 128, 128),
    .Controls = {{.Name = "Button",
                  .Class = forms::ControlClass::Button,
                  .Left = 20,
                  .Top = 0,
                  .Width = 20,
                  .Height = 10,
                  .Text = "Go",
                  .TabOrder = 0,
                  .Event = "ButtonClick"}},
};

class TestForm : public forms::TForm {
public:
    TestForm() : TForm(TestLayout)
    {
        // The key must equal the Event string in TestLayout, or constructing the form throws.
        BindEvents(HandlerTable<TestForm>{{"ButtonClick", &TestForm::ButtonClick}});
    }
    // OnButton is read at the time of the click, so a test can assign it after the constructor has
    // already bound this method.
    void ButtonClick(TObject* sender) { OnButton(sender); }
    forms::TNotifyEvent OnButton;
    // Initialised after the TForm base and before the constructor body, so the lookup depends on
    // the base having made the layout's controls already.
    forms::TButton* const Button = Find<forms::TButton>("Button");
};

// A form whose handlers are made outside it, as the window makes one handler
// per parameter row.
class HandedForm : public forms::TForm {
public:
    explicit HandedForm(const EventHandlers& handlers) : TForm(TestLayout) { BindEvents(handlers); }
    using TForm::EventOf;
    forms::TButton* const Button = Find<forms::TButton>("Button");
};

// Forces the alpha byte to 255, because qRgb gives opaque values and the grabbed image may hold
// something else there.
QRgb PixelAt(QWidget& widget, int x, int y) { return widget.grab().toImage().pixel(x, y) | 0xFF000000u; }

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void titleIsTheFileNameUpToTheFirstFullStop_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("our program") << "/usr/bin/planet-pelik"
                                     << "planet-pelik";
        QTest::newRow("first letter kept") << "/opt/PLANET-PELIK"
                                           << "Planet-pelik";
        // The directory goes first, then everything from the first full stop on, so "Sim" is lost
        // along with "exe". In the row above, the letters after the first become lower case.
        QTest::newRow("up to the first full stop") << "C:/Apps/Ocean.Sim.exe"
                                                   << "Ocean";
    }

    void titleIsTheFileNameUpToTheFirstFullStop()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(forms::ApplicationTitleFor(path), title);
    }

    void fullStopAppendedAfterCharactersSortingAfterIt_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "'-' is not a valid integer value"
                                << "'-' is not a valid integer value.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        // The last character is compared with the full stop, code 46: '!' is 33 and leaves the
        // text alone, '/' is 47 and gets a full stop added. Empty text has no last character and
        // stays empty.
        QTest::newRow("exclamation sorts before") << "Stop!"
                                                  << "Stop!";
        QTest::newRow("slash sorts after") << "a/b/"
                                           << "a/b/.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fullStopAppendedAfterCharactersSortingAfterIt()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(forms::MessageWithFullStop(message), shown);
    }

    void exceptionInAHandlerIsShownAndTheFormGoesOn()
    {
        ModalBoxWatcher boxes;
        TestForm form;
        int clicks = 0;
        // The first click throws one of the library's exceptions and the second a standard one, so
        // both kinds must end in a box. The second click also proves that the form still works
        // after the first failure.
        form.OnButton = [&](TObject*) {
            if (++clicks == 1) throw forms::EConvertError(QStringLiteral("'x' is not a valid integer value"));
            throw std::runtime_error("plain failure");
        };
        form.show();
        QTest::mouseClick(form.Button, Qt::LeftButton);
        QTest::mouseClick(form.Button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(boxes.Seen().size(), 2u);
        QCOMPARE(boxes.Seen()[0].text, QStringLiteral("'x' is not a valid integer value."));
        // This is the test program's own name, so renaming the test target means changing this
        // text too.
        QCOMPARE(boxes.Seen()[0].title, QStringLiteral("application_test"));
        QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.Seen()[1].text, QStringLiteral("plain failure."));
    }

    void handlersAreBoundByTheNamesTheLayoutGives()
    {
        int clicks = 0;
        HandedForm form({{QStringLiteral("ButtonClick"), [&clicks](TObject*) { ++clicks; }}});
        QCOMPARE(form.EventOf(*form.Button), QStringLiteral("ButtonClick"));
        form.show();
        QTest::mouseClick(form.Button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // A layout that names a handler the form does not have is refused when
    // the form is made, not when the control is first used.
    void eventWithoutItsHandlerIsRefused()
    {
        try {
            // The key differs from the layout's ButtonClick. The message names the handler the
            // layout asks for, not the unmatched one handed in.
            HandedForm form({{QStringLiteral("ButtonPress"), [](TObject*) {}}});
            QFAIL("the form was made without its handler");
        } catch (const forms::Exception& error) {
            QCOMPARE(error.Message(), QStringLiteral("The form has no handler ButtonClick"));
        }
    }

    void showRunsOnShowBeforeTheFormIsVisible()
    {
        TestForm form;
        // Starts as true so that the final check fails if OnShow never runs.
        bool visibleDuringShow = true;
        int shows = 0;
        form.OnShow = [&](TObject*) {
            ++shows;
            // WA_Mapped is tested because isVisible() is already true while Qt delivers a show
            // event, before the window is mapped.
            visibleDuringShow = form.testAttribute(Qt::WA_Mapped);
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(shows, 1);
        QVERIFY(!visibleDuringShow);
    }

    void rectangleOutlinesWithPenFillsWithBrushAndExcludesRightAndBottom()
    {
        TestForm form;
        form.show();
        const QRgb background = forms::ToQRgb(forms::RGB(64, 128, 128));
        // Samples a pixel that the rectangle will turn blue, to show that the colour comes from
        // the drawing.
        QCOMPARE(PixelAt(form, 3, 4), background);
        form.Canvas.Pen.Color = forms::clRed;
        form.Canvas.Brush.Color = forms::clBlue;
        // Right and bottom are excluded, so this covers x 2 to 5 and y 3 to 6: a red outline one
        // pixel wide around a blue block of two by two.
        form.Canvas.Rectangle(2, 3, 6, 7);
        const QImage shot = form.grab().toImage();
        for (int y = 3; y <= 6; ++y) {
            for (int x = 2; x <= 5; ++x) {
                const bool inside = x > 2 && x < 5 && y > 3 && y < 6;
                QCOMPARE(shot.pixel(x, y) | 0xFF000000u, inside ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
            }
        }
        QCOMPARE(shot.pixel(6, 3) | 0xFF000000u, background);
        QCOMPARE(shot.pixel(2, 7) | 0xFF000000u, background);
    }

    void pictureIsKeptWhenTheFormIsHiddenAndShownAgain()
    {
        TestForm form;
        form.show();
        form.Canvas.Pen.Color = forms::clAqua;
        form.Canvas.Brush.Color = forms::clAqua;
        form.Canvas.Rectangle(0, 0, 3, 3);
        form.hide();
        // Lets the hide take effect before the form is shown again; nothing redraws the square
        // afterwards, so the form itself must have kept it.
        QCoreApplication::processEvents();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(PixelAt(form, 1, 1), qRgb(0, 255, 255));
    }
};

QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
