#include "forms/application.h"
#include "forms/platform_integer.h"
#include "tests/support/modal_box_watcher.h"
#include "tests/support/slider_drag.h"
#include "tests/ui/form1_fixture.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

using namespace pelik;

namespace {

// The seed fixes the sequence of user actions; the ocean itself is seeded
// from the clock by every Initialize, as in the program.
constexpr std::uint32_t StormSeed = 20240606;
constexpr int StormActions = 10000;
// Actions after the close request, before the run is stopped.
constexpr int ActionsAfterClose = 300;

// Creatures are scattered one at a time: with a population of billions in
// force, "Put in Fish" keeps the window busy for minutes, as it should. The
// storm leaves such presses out and presses them with up to this many.
constexpr std::int32_t LargestScattered = 20000;

std::optional<std::int32_t> Converted(const QString& text)
{
    try {
        return forms::StrToInt(text);
    } catch (const forms::EConvertError&) {
        return std::nullopt;
    }
}

// The text a box showed between the quotes of the conversion message.
std::optional<QString> QuotedText(const QString& message)
{
    const QString tail = QStringLiteral("' is not a valid integer value.");
    if (!message.startsWith(u'\'') || !message.endsWith(tail)) return std::nullopt;
    return message.mid(1, message.size() - 1 - tail.size());
}

struct ParameterRow {
    QLatin1String name;
    std::int32_t SimParams::*parameter;
    TEdit* edit;
    TTrackBar* slider;
};

// The controls found by the names the window publishes, not through the
// form's own pairing of parameters and controls.
std::array<ParameterRow, 5> ParameterRows(TForm1& form)
{
    const auto row = [&form](const char* name, std::int32_t SimParams::*parameter) {
        return ParameterRow{QLatin1String(name), parameter, EditOf(form, name), SliderOf(form, name)};
    };
    return {row("FishBeginPop", &SimParams::FishBeginPop), row("SharksBeginPop", &SimParams::SharksBeginPop),
            row("FishGestation", &SimParams::FishGestation),
            row("SharksGestation", &SimParams::SharksGestation),
            row("SharksStomachSize", &SimParams::SharksStomachSize)};
}

// What must hold whenever no handler is running, whatever came before.
QStringList Inconsistencies(TForm1& form)
{
    QStringList problems;
    for (int x = 0; x < form.World().Width(); ++x) {
        for (int y = 0; y < form.World().Height(); ++y) {
            const Cell cell = form.World().grids.Current(x, y);
            if (cell.kind != Empty && cell.kind != Fish && cell.kind != Shark)
                problems << QStringLiteral("cell (%1, %2) holds kind %3").arg(x).arg(y).arg(cell.kind);
            if (form.World().grids.Next(x, y) != Cell{})
                problems << QStringLiteral("next grid not zero at (%1, %2)").arg(x).arg(y);
        }
    }
    for (const ParameterRow& row : ParameterRows(form)) {
        const std::int32_t value = form.World().params.*row.parameter;
        // An edit whose text converts holds the value in force; one whose
        // text does not (or is empty) was left behind by the user, and the
        // value before it stays.
        const auto typed = Converted(row.edit->Text());
        if (typed && *typed != value)
            problems << QStringLiteral("%1 is %2 but its edit shows '%3'")
                            .arg(row.name)
                            .arg(value)
                            .arg(row.edit->Text());
        // The slider stands at the value, or at the end the value lies beyond.
        const int expectedPosition = std::clamp(value, row.slider->Min(), row.slider->Max());
        if (row.slider->Position() != expectedPosition)
            problems << QStringLiteral("%1 is %2 but its slider stands at %3")
                            .arg(row.name)
                            .arg(value)
                            .arg(row.slider->Position());
    }
    if (form.Running()) problems << QStringLiteral("still running");
    if (form.ButtonGoStop->Caption() != QStringLiteral("Go"))
        problems << QStringLiteral("caption '%1' after the run").arg(form.ButtonGoStop->Caption());
    return problems;
}

// Boxes may only ever show the conversion message for text that does not convert.
QStringList WrongBoxes(const ModalBoxWatcher& boxes)
{
    QStringList problems;
    for (const SeenBox& box : boxes.Seen()) {
        const auto text = QuotedText(box.text);
        if (!text || Converted(*text) || box.icon != QMessageBox::Critical)
            problems << QStringLiteral("box showed '%1'").arg(box.text);
    }
    return problems;
}

// One random user action after another, each a press, drag, key or text.
class Storm {
public:
    Storm(TForm1& form, std::uint32_t seed) : form_(form), rows_(ParameterRows(form)), random_(seed) {}

    int Actions() const { return actions_; }

    void Act()
    {
        ++actions_;
        const int choice = Below(1000);
        if (choice < 5) return Click(form_.ButtonGoStop);  // ends this run; the driver starts the next
        if (choice < 300) return ClickAnyButton();
        if (choice < 400) return DragSlider(AnySlider());
        if (choice < 520) return PressSliderKey(AnySlider());
        if (choice < 560) return ClickOnSlider(AnySlider());
        if (choice < 760) return TypeText(AnyRow());
        if (choice < 880) return PasteText(AnyRow());
        if (choice < 980) return PressEditKey(AnyRow());
        TypeIntoMonitor();
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& items)
    {
        return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
    }
    const ParameterRow& AnyRow() { return Pick(rows_); }
    TTrackBar& AnySlider() { return *AnyRow().slider; }

    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // "Step" and "Initialize" among them: nested in the running generation.
    void ClickAnyButton()
    {
        const std::array<TButton*, 7> buttons{
            form_.ButtonEmpty,      form_.ButtonFillOceanSharks, form_.ButtonRenderOcean,    form_.ButtonStep,
            form_.ButtonInitialize, form_.ButtonFillOceanFish,   form_.ButtonCountFishSharks};
        TButton* button = Pick(buttons);
        const SimParams& params = form_.World().params;
        if ((button == form_.ButtonFillOceanFish && params.FishBeginPop > LargestScattered) ||
            (button == form_.ButtonFillOceanSharks && params.SharksBeginPop > LargestScattered))
            button = form_.ButtonCountFishSharks;
        Click(button);
    }

    // To an end by DragSliderTo, or some pixels either way, past the ends too.
    void DragSlider(TTrackBar& slider)
    {
        if (Below(3) == 0) {
            DragSliderTo(slider, Below(2) == 0 ? slider.Min() : slider.Max());
            return;
        }
        const int pixels = Below(2 * slider.width() + 1) - slider.width();
        QPoint at = SliderThumbCentre(slider);
        SendMouse(slider, QEvent::MouseButtonPress, at, Qt::LeftButton);
        const int step = pixels < 0 ? -1 : 1;
        for (int moved = 0; moved != pixels; moved += step) {
            at.rx() += step;
            SendMouse(slider, QEvent::MouseMove, at, Qt::LeftButton);
        }
        SendMouse(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    void PressSliderKey(TTrackBar& slider)
    {
        const std::array<Qt::Key, 8> keys{Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        QTest::keyClick(&slider, Pick(keys));
    }

    // A click on the groove pages towards the click.
    void ClickOnSlider(TTrackBar& slider)
    {
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier,
                          QPoint(Below(slider.width()), slider.height() / 2));
    }

    void TypeText(const ParameterRow& row) { TypeInto(row.edit, AnyText()); }

    // One change of the whole text, as a paste makes it.
    void PasteText(const ParameterRow& row)
    {
        row.edit->selectAll();
        row.edit->insert(AnyText());
    }

    // A single key where the cursor stands: a digit, a sign or a deletion.
    void PressEditKey(const ParameterRow& row)
    {
        const std::array<Qt::Key, 8> keys{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_Minus,
                                          Qt::Key_Space,     Qt::Key_Dollar, Qt::Key_X,    Qt::Key_0};
        const Qt::Key key = Pick(keys);
        if (key == Qt::Key_0) return QTest::keyClick(row.edit, static_cast<char>('0' + Below(10)));
        QTest::keyClick(row.edit, key);
    }

    void TypeIntoMonitor()
    {
        const std::array<TEdit*, 3> monitors{form_.EditIterations, form_.EditFishPop, form_.EditSharkPop};
        TypeInto(Pick(monitors), Below(2) == 0 ? ValidText() : Junk());
    }

    // Typed one key at a time, a valid number passes through invalid
    // beginnings ("-", "$", "0x", a space), and the slider's handler may
    // write a clamped value back into the edit while the typing goes on.
    QString AnyText() { return Below(5) == 0 ? InvalidText() : ValidText(); }

    QString ValidText()
    {
        constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
        const std::array<std::int32_t, 11> notable{0,   1,     -1,         20,       50,     500,
                                                   501, 20000, 1073741824, smallest, largest};
        const std::int32_t value =
            Below(2) == 0 ? Pick(notable) : std::uniform_int_distribution<std::int32_t>(-600, 600)(random_);
        switch (Below(8)) {
            case 0: return QStringLiteral("  ") + forms::IntToStr(value);
            case 1: return value >= 0 ? QStringLiteral("+%1").arg(value) : forms::IntToStr(value);
            case 2:
                // Hexadecimal reaches the negatives through the top bit.
                return QStringLiteral("$") + QString::number(static_cast<std::uint32_t>(value), 16).toUpper();
            case 3: return QStringLiteral("0x") + QString::number(static_cast<std::uint32_t>(value), 16);
            default: return forms::IntToStr(value);
        }
    }

    QString InvalidText()
    {
        const std::array<const char*, 14> known{"",    "-",   "abc",        "12 ",         "1e3",
                                                "--1", "-$1", "2147483648", "-2147483649", "$",
                                                "0x",  "1.5", "%1",         "$100000000"};
        if (Below(2) == 0) return QString::fromLatin1(Pick(known));
        return Junk();
    }

    // A few characters from those the conversion gives meaning to, and some it does not.
    QString Junk()
    {
        static const QString alphabet = QStringLiteral(" -+$xX0123456789aFg.%\t");
        QString text;
        for (int length = Below(5); length > 0; --length)
            text += alphabet[Below(static_cast<int>(alphabet.size()))];
        return text;
    }

    TForm1& form_;
    std::array<ParameterRow, 5> rows_;
    std::mt19937 random_;
    int actions_ = 0;
};

enum class AfterStop { GoAgain, Return };

// Presses "Go" and acts once per pass of the event loop while the run goes
// on, until the storm has made `until` actions and presses "Stop". A "Stop"
// among the actions ends the run early; then "Go" starts the next one, or,
// once the application is asked to end, the run is over. Nothing is done
// while an error box is up: a user could only close it. Returns the runs.
int StormRuns(TForm1& form, Storm& storm, int until, AfterStop afterStop)
{
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!form.Running() || QApplication::activeModalWidget() != nullptr) return;
        if (storm.Actions() >= until) return QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
        storm.Act();
    });
    tick.start();
    int runs = 0;
    do {
        QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
        ++runs;
    } while (storm.Actions() < until && afterStop == AfterStop::GoAgain);
    return runs;
}

// The picture shows the current grid once a generation has been painted.
QStringList PictureDifferences(TForm1& form)
{
    const QImage picture = form.grab(QRect(10, 10, 300, 300)).toImage();
    const std::array<QRgb, 3> colours{Aqua, Blue, Red};
    QStringList problems;
    for (int x = 0; x < form.World().Width(); ++x) {
        for (int y = 0; y < form.World().Height(); ++y) {
            const QRgb shown = picture.pixel(3 * x + 1, 3 * y + 1) | 0xFF000000u;
            const std::int32_t kind = form.World().grids.Current(x, y).kind;
            if (kind < Empty || kind > Shark) continue;  // reported with the grid
            if (shown != colours[static_cast<std::size_t>(kind)])
                problems << QStringLiteral("picture differs at (%1, %2)").arg(x).arg(y);
        }
    }
    return problems;
}

// After the storm the window still does what each control says.
QStringList Unresponsiveness(TForm1& form, ModalBoxWatcher& boxes)
{
    QStringList problems;
    const std::int32_t before = form.World().Iterations;
    QTest::mouseClick(form.ButtonStep, Qt::LeftButton);
    if (form.World().Iterations != before + 1) problems << QStringLiteral("Step did not add one generation");
    if (form.EditIterations->Text() != forms::IntToStr(form.World().Iterations))
        problems << QStringLiteral("Iterations shows '%1'").arg(form.EditIterations->Text());
    problems << PictureDifferences(form);

    QTest::mouseClick(form.ButtonCountFishSharks, Qt::LeftButton);
    const PopulationCount count = CountPopulation(form.World());
    if (form.EditFishPop->Text() != forms::IntToStr(count.fish) ||
        form.EditSharkPop->Text() != forms::IntToStr(count.sharks))
        problems << QStringLiteral("Count Them shows %1 and %2")
                        .arg(form.EditFishPop->Text(), form.EditSharkPop->Text());

    const std::size_t boxesBefore = boxes.Seen().size();
    const SimParams params = form.World().params;
    TEdit* gestation = EditOf(form, "SharksGestation");
    gestation->selectAll();
    gestation->insert(QStringLiteral("storm"));
    if (boxes.Seen().size() != boxesBefore + 1) problems << QStringLiteral("no error box for 'storm'");
    if (form.World().params != params) problems << QStringLiteral("rejected text changed a parameter");
    return problems;
}

// The offscreen platform warns at every error box that it cannot pass on
// size hints; thousands of boxes would bury the test's own output.
QtMessageHandler previousHandler = nullptr;

void DropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints"))) return;
    previousHandler(type, context, message);
}

struct StormRecord {
    QStringList afterStorm;
    bool boxAfterClose = false;
    bool visibleAtStop = false;
    int runs = 0;
};

// Asks the window to close once the run is under way, then types what does
// not convert, as a user who changed their mind might.
void CloseDuringTheRun(TForm1& form, const ModalBoxWatcher& boxes, StormRecord& record)
{
    if (!form.Running()) return;
    form.close();
    const std::size_t before = boxes.Seen().size();
    TEdit* gestation = EditOf(form, "FishGestation");
    gestation->selectAll();
    gestation->insert(QStringLiteral("closing"));
    record.boxAfterClose = boxes.Seen().size() == before + 1;
}

}  // namespace

class EventStormTest : public QObject {
    Q_OBJECT

private slots:
    // Everything in one application run: the close request in the last run
    // ends it.
    void stormDuringRunsLeavesAConsistentWorkingWindow()
    {
        previousHandler = qInstallMessageHandler(DropSizeHintWarnings);
        auto& application = forms::Application();
        // The forms must go while Qt is still up, also when a check fails.
        const auto cleanup = qScopeGuard([&application] {
            application.Finalize();
            qInstallMessageHandler(previousHandler);
        });
        TForm1* form = nullptr;
        application.CreateForm(form);
        ModalBoxWatcher boxes;
        Storm storm(*form, StormSeed);
        StormRecord record;
        QElapsedTimer clock;
        clock.start();
        // Checks are recorded, not asserted, in here: a failed check must
        // not leave the event loop running.
        QTimer::singleShot(0, form, [&] {
            record.runs = StormRuns(*form, storm, StormActions, AfterStop::GoAgain);
            record.afterStorm = Inconsistencies(*form);
            record.afterStorm += WrongBoxes(boxes);
            record.afterStorm += Unresponsiveness(*form, boxes);

            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (!form->Running()) return;
                closer.stop();
                CloseDuringTheRun(*form, boxes, record);
            });
            closer.start(0);
            record.runs += StormRuns(*form, storm, storm.Actions() + ActionsAfterClose, AfterStop::Return);
            record.visibleAtStop = form->isVisible();
        });
        application.Run();  // returns once the application has ended
        qInfo("%d actions in %d runs, %d error boxes, %lld ms", storm.Actions(), record.runs,
              static_cast<int>(boxes.Seen().size()), static_cast<long long>(clock.elapsed()));

        QVERIFY2(record.afterStorm.isEmpty(), qPrintable(record.afterStorm.join(u'\n')));
        QVERIFY(application.Terminated());
        QVERIFY(record.visibleAtStop);
        QStringList afterStop = Inconsistencies(*form);
        afterStop += WrongBoxes(boxes);
        QVERIFY2(afterStop.isEmpty(), qPrintable(afterStop.join(u'\n')));
        QVERIFY(record.boxAfterClose);
    }
};

QTEST_MAIN(EventStormTest)
#include "event_storm_test.moc"
