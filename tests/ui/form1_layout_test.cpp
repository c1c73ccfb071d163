/*
 * Builds a new Form1 in each test and compares what it publishes with values written out here. A
 * table of expected controls drives the main test: each row's name finds a widget, and small
 * helpers cast that widget to its forms class to tell its kind, text and handler. The remaining
 * tests look at sliders, colours, tab order, the start-up state and Initialize. Tests that only
 * read properties construct the form directly, while those that depend on focus, clicks, pixels or
 * grown labels show it first through ShowFreshForm1.
 */
#include "tests/ui/form1_fixture.h"

#include <QtTest>

using namespace pelik;

namespace {

// Each value stands for one forms class, and IsKind holds the mapping. The enum is unscoped so
// that table rows can use the bare words; a new kind needs a case in IsKind, and one in TextOf and
// IsBound if it has a text or a handler.
enum Kind { Panel, Label, Button, Edit, Slider };

// One row of the table below. The strings are literals, so the pointers stay valid for the whole
// run and nothing owns or frees them.
struct Expected {
    const char* name;
    Kind kind;
    // Object name of the direct parent. For controls outside the two panels this is the window
    // itself, published as "Form1".
    const char* parent;
    // Left, top, width and height, relative to the parent and not to the window. Label1 at 16, 16
    // inside PanelMonitors at 424, 96 therefore stands at 440, 112 in the window. For a label the
    // width is only a lower limit and the height is not compared.
    QRect geometry;
    // Null leaves the text out of the table test. The rows that use it are the edits showing
    // numbers, whose start values are checked in startUpShowsParametersAndLeavesTheOceanUnpainted.
    const char* text;
    bool bound;  // has its click or change handler
};

// Written down by hand, independently of the layout table: the published
// names, places and texts of every control.
const Expected Controls[] = {
    {"PanelControls", Panel, "Form1", {16, 328, 553, 169}, "", false},
    {"LabelFish", Label, "PanelControls", {16, 120, 19, 13}, "Fish", false},
    {"LabelSharks", Label, "PanelControls", {16, 56, 33, 13}, "Sharks", false},
    {"LabelBeginPop", Label, "PanelControls", {72, 16, 100, 13}, "Beginning Population", false},
    {"LabelGestation", Label, "PanelControls", {240, 16, 45, 13}, "Gestation", false},
    {"LabelStomachSize", Label, "PanelControls", {392, 24, 65, 13}, "Stomach Size", false},
    {"LabelControls", Label, "PanelControls", {408, 128, 113, 24}, "CONTROLS", false},
    {"TrackBarFishBeginPop", Slider, "PanelControls", {72, 128, 150, 25}, "", true},
    {"TrackBarSharksBeginPop", Slider, "PanelControls", {72, 64, 150, 25}, "", true},
    {"TrackBarFishGestation", Slider, "PanelControls", {232, 128, 150, 25}, "", true},
    {"TrackBarSharksGestation", Slider, "PanelControls", {232, 64, 150, 25}, "", true},
    {"TrackBarSharksStomachSize", Slider, "PanelControls", {392, 64, 150, 25}, "", true},
    {"EditFishBeginPop", Edit, "PanelControls", {80, 104, 50, 21}, nullptr, true},
    {"EditSharksBeginPop", Edit, "PanelControls", {80, 40, 50, 21}, nullptr, true},
    {"EditFishGestation", Edit, "PanelControls", {248, 104, 50, 21}, nullptr, true},
    {"EditSharksGestation", Edit, "PanelControls", {248, 40, 50, 21}, nullptr, true},
    {"EditSharksStomachSize", Edit, "PanelControls", {400, 40, 50, 21}, nullptr, true},
    {"PanelMonitors", Panel, "Form1", {424, 96, 145, 217}, "", false},
    {"Label1", Label, "PanelMonitors", {16, 16, 110, 24}, "MONITORS", false},
    {"EditIterations", Edit, "PanelMonitors", {32, 48, 73, 21}, nullptr, false},
    {"EditFishPop", Edit, "PanelMonitors", {32, 136, 73, 21}, "Fish Pop", false},
    {"EditSharkPop", Edit, "PanelMonitors", {32, 168, 73, 21}, "Shark Pop", false},
    {"ButtonCountFishSharks", Button, "PanelMonitors", {32, 96, 73, 25}, "Count Them", true},
    {"ButtonEmpty", Button, "Form1", {328, 152, 81, 25}, "Empty", true},
    {"ButtonFillOceanSharks", Button, "Form1", {328, 232, 81, 25}, "Put in Sharks", true},
    {"ButtonRenderOcean", Button, "Form1", {328, 272, 81, 25}, "Render", true},
    {"ButtonStep", Button, "Form1", {328, 24, 100, 50}, "Step", true},
    {"ButtonGoStop", Button, "Form1", {448, 24, 100, 50}, "Go", true},
    {"ButtonInitialize", Button, "Form1", {328, 112, 81, 25}, "Initialize", true},
    {"ButtonFillOceanFish", Button, "Form1", {328, 192, 81, 25}, "Put in Fish", true},
};

// Reads the handler as a bool and does not call it, so the check changes nothing in the form. A
// class without a handler tested here counts as unbound. The three monitor edits are of the same
// class as the parameter edits, yet their rows demand false: they must have no OnChange.
bool IsBound(QWidget* widget)
{
    if (auto* button = dynamic_cast<forms::TButton*>(widget)) return bool(button->OnClick);
    if (auto* edit = dynamic_cast<forms::TEdit*>(widget)) return bool(edit->OnChange);
    if (auto* slider = dynamic_cast<forms::TTrackBar*>(widget)) return bool(slider->OnChange);
    return false;
}

// Relies on dynamic_cast, so a class derived from the expected one is accepted as well.
bool IsKind(QWidget* widget, Kind kind)
{
    switch (kind) {
        case Panel: return dynamic_cast<forms::TPanel*>(widget) != nullptr;
        case Label: return dynamic_cast<forms::TLabel*>(widget) != nullptr;
        case Button: return dynamic_cast<forms::TButton*>(widget) != nullptr;
        case Edit: return dynamic_cast<forms::TEdit*>(widget) != nullptr;
        case Slider: return dynamic_cast<forms::TTrackBar*>(widget) != nullptr;
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return false;
}

// Tries the classes whose text is compared. A panel or a slider matches none of them and yields a
// null string.
QString TextOf(QWidget* widget)
{
    if (auto* label = dynamic_cast<forms::TLabel*>(widget)) return label->Caption();
    if (auto* button = dynamic_cast<forms::TButton*>(widget)) return button->Caption();
    if (auto* edit = dynamic_cast<forms::TEdit*>(widget)) return edit->Text();
    return {};
}

}  // namespace

// Qt Test runs the private slots as tests, in the order they are declared, and takes a slot ending
// in _data as the source of rows for its namesake. Q_OBJECT in a .cpp file needs the generated
// .moc included after the class, as is done at the end.
class Form1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void windowHasItsCaptionPlaceSizeAndColour()
    {
        // The form is not shown here, because a window manager may move or resize a window on the
        // screen, and the position and size would then no longer be the designed ones.
        TForm1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("  Planet Pelik Version III"));
        QCOMPARE(form.pos(), QPoint(548, 361));
        QCOMPARE(form.size(), QSize(584, 511));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(64, 128, 128));
        // QFont gives back the family that was asked for, not the one the system found, so this
        // passes without the font being installed. pixelSize would be -1 for a font set in points.
        QCOMPARE(form.font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(form.font().pixelSize(), 11);
    }

    void everyControlIsInPlaceWithItsTextAndBinding()
    {
        auto form = ShowFreshForm1();
        // The loop goes from the table to the window, so a control added to the window is covered
        // only once it has a row. The first failing check leaves the function, and the later rows
        // are then not tested.
        for (const Expected& expected : Controls) {
            auto* widget = form->findChild<QWidget*>(QString::fromLatin1(expected.name));
            // Must come before the other checks, which dereference the widget. The message names
            // the missing control.
            QVERIFY2(widget != nullptr, expected.name);
            QVERIFY2(IsKind(widget, expected.kind), expected.name);
            QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(expected.parent));
            QCOMPARE(widget->pos(), expected.geometry.topLeft());
            // Labels grow to fit their caption; everything else keeps its size.
            if (expected.kind == Label) {
                // Two lower limits apply: the designed width and the width the caption needs in
                // the present font. LabelBeginPop, for example, may be wider than 100 but not
                // narrower.
                QVERIFY(widget->width() >= expected.geometry.width());
                QVERIFY(widget->width() >= widget->sizeHint().width());
            } else {
                QCOMPARE(widget->size(), expected.geometry.size());
            }
            if (expected.text != nullptr) QCOMPARE(TextOf(widget), QString::fromLatin1(expected.text));
            QCOMPARE(IsBound(widget), expected.bound);
        }
    }

    // Liberation Sans runs wider than the face the layout was measured in, so
    // labels grow to fit; grown, they must still cover no other control.
    void grownLabelsCoverNoOtherControl()
    {
        auto form = ShowFreshForm1();
        for (auto* label : form->findChildren<forms::TLabel*>()) {
            // Direct children of one parent share its coordinates, so their geometries can be
            // compared as they are. A deeper search would mix in rectangles measured from another
            // origin.
            for (auto* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (sibling == label) continue;
                // Touching edges are allowed, since intersects needs a common pixel. LabelFish
                // starts at x 16 and the slider beside it at 72, so the label may become 56 pixels
                // wide but not 57.
                QVERIFY2(!label->geometry().intersects(sibling->geometry()),
                         qPrintable(label->objectName() + " covers " + sibling->objectName()));
            }
        }
    }

    void oceanAreaHoldsNoControl()
    {
        TForm1 form;
        const QRect ocean(10, 10, 300, 300);
        // Direct children are enough, because Qt clips the controls inside a panel to that panel.
        // A child is drawn over its parent, so one reaching into this square would hide part of
        // the picture.
        for (auto* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!child->geometry().intersects(ocean), qPrintable(child->objectName()));
        }
    }

    void slidersHaveTheirRangesAndTicks_data()
    {
        // The column names and types must match the QFETCH lines of the test, and each row streams
        // its values in this order.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("frequency");
        QTest::newRow("fish population") << "TrackBarFishBeginPop" << 500 << 50;
        QTest::newRow("shark population") << "TrackBarSharksBeginPop" << 100 << 10;
        QTest::newRow("fish gestation") << "TrackBarFishGestation" << 50 << 10;
        QTest::newRow("shark gestation") << "TrackBarSharksGestation" << 25 << 5;
        QTest::newRow("stomach size") << "TrackBarSharksStomachSize" << 20 << 5;
    }

    void slidersHaveTheirRangesAndTicks()
    {
        QFETCH(QString, name);
        QFETCH(int, max);
        QFETCH(int, frequency);
        TForm1 form;
        auto* slider = form.findChild<forms::TTrackBar*>(name);
        QCOMPARE(slider->Min(), 0);
        QCOMPARE(slider->Max(), max);
        QCOMPARE(slider->Frequency(), frequency);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
        // The steps are the same whatever the range: a page is 2 out of 500 for the fish
        // population and 2 out of 20 for the stomach size.
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->pageStep(), 2);
    }

    void coloursAndFonts()
    {
        TForm1 form;
        for (const char* panel : {"PanelControls", "PanelMonitors"}) {
            QCOMPARE(Named<forms::TPanel>(form, panel)->palette().color(QPalette::Window),
                     QColor(153, 204, 204));
        }
        for (const char* name : {"LabelControls", "Label1"}) {
            const auto* heading = Named<forms::TLabel>(form, name);
            QCOMPARE(heading->font().pixelSize(), 19);
            QVERIFY(heading->font().bold());
        }
        QCOMPARE(form.ButtonStep->font().pixelSize(), 19);
        QCOMPARE(form.ButtonStep->palette().color(QPalette::ButtonText), QColor(0, 128, 128));
        QCOMPARE(form.ButtonGoStop->palette().color(QPalette::ButtonText), QColor(53, 106, 106));
        // Contrast to the large Step button: this one keeps the 11 pixels of the window's own
        // font.
        QCOMPARE(form.ButtonEmpty->font().pixelSize(), 11);
        QVERIFY(!form.ButtonEmpty->font().bold());
    }

    void tabGoesThroughTheControlsInTheirOrder()
    {
        auto form = ShowFreshForm1();
        // The same order as the rows of Controls, with panels and labels left out. It is not the
        // order on the screen: ButtonInitialize stands above ButtonEmpty but comes six stops
        // later.
        const QStringList expected = {"TrackBarFishBeginPop",
                                      "TrackBarSharksBeginPop",
                                      "TrackBarFishGestation",
                                      "TrackBarSharksGestation",
                                      "TrackBarSharksStomachSize",
                                      "EditFishBeginPop",
                                      "EditSharksBeginPop",
                                      "EditFishGestation",
                                      "EditSharksGestation",
                                      "EditSharksStomachSize",
                                      "EditIterations",
                                      "EditFishPop",
                                      "EditSharkPop",
                                      "ButtonCountFishSharks",
                                      "ButtonEmpty",
                                      "ButtonFillOceanSharks",
                                      "ButtonRenderOcean",
                                      "ButtonStep",
                                      "ButtonGoStop",
                                      "ButtonInitialize",
                                      "ButtonFillOceanFish"};
        // Gives the walk a fixed start, so the result does not depend on which control has the
        // focus when the window opens.
        SliderOf(*form, "FishBeginPop")->setFocus();
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            // The name is noted before Tab is pressed, so the starting slider is the first of the
            // 21 entries. Where the last Tab leads is not recorded.
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    void startUpShowsParametersAndLeavesTheOceanUnpainted()
    {
        auto form = ShowFreshForm1();
        QCOMPARE(form->EditIterations->Text(), QStringLiteral("0"));
        // Names without a prefix: EditOf and SliderOf put "Edit" or "TrackBar" in front, so one
        // entry checks both controls of a parameter.
        const std::pair<const char*, int> parameters[] = {{"FishBeginPop", 150},
                                                          {"SharksBeginPop", 90},
                                                          {"FishGestation", 5},
                                                          {"SharksGestation", 10},
                                                          {"SharksStomachSize", 10}};
        for (const auto& [name, value] : parameters) {
            QCOMPARE(EditOf(*form, name)->Text(), QString::number(value));
            QCOMPARE(SliderOf(*form, name)->Position(), value);
        }
        QCOMPARE(form->EditFishPop->Text(), QStringLiteral("Fish Pop"));
        QCOMPARE(form->EditSharkPop->Text(), QStringLiteral("Shark Pop"));
        QCOMPARE(ClientPixel(*form, 10, 10), Background);
        // The opposite corner of the ocean square: 10 + 300 - 1 = 309. Both corners still have the
        // window's colour because nothing has been rendered.
        QCOMPARE(ClientPixel(*form, 309, 309), Background);
        QCOMPARE(form->World().Iterations, 0);
    }

    void initializeKeepsChangedParametersAndEmptiesWithoutRepainting()
    {
        auto form = ShowFreshForm1();
        forms::TEdit* edit = EditOf(*form, "SharksStomachSize");
        forms::TTrackBar* slider = SliderOf(*form, "SharksStomachSize");
        // 7 differs from the default of 10, so a reset to the defaults would show up in the three
        // checks of this parameter.
        TypeInto(edit, QStringLiteral("7"));
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        // Filling and stepping come before Initialize so that there are fish to remove, a count to
        // set back and a painted picture that must stay.
        QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        // Wipes the priorities so that the comparison further down proves Initialize wrote new
        // ones. Without this, those from the start would satisfy it.
        form->World().priorities = PriorityGrid{};
        QTest::mouseClick(form->ButtonInitialize, Qt::LeftButton);
        QCOMPARE(form->World().params.SharksStomachSize, 7);
        QCOMPARE(edit->Text(), QStringLiteral("7"));
        QCOMPARE(slider->Position(), 7);
        QCOMPARE(form->EditIterations->Text(), QStringLiteral("0"));
        // The world is already empty here, while the pixels checked at the end are still blue:
        // Initialize changes the data and leaves painting to a later command.
        QCOMPARE(CountPopulation(form->World()).fish, 0);
        QVERIFY(form->World().priorities != PriorityGrid{});
        // The picture still shows the fish of the last generation.
        QVERIFY(PixelsOfColour(*form, OceanArea, Blue) > 0);
    }
};

QTEST_MAIN(Form1LayoutTest)
#include "form1_layout_test.moc"
