// The ocean saved and opened from Form1, through its keys and the file
// dialog, against the real planet-pelik-sim: a state saved here is the one
// the runner goes on from, a state the runner saved goes on here as in the
// runner, and a file that is neither is refused with the runner's words.

#include "experiment/world_state.h"
#include "forms/application.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/modal_box_watcher.h"
#include "tests/ui/form1_fixture.h"
#include "tests/ui/picture_input.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <string>
#include <vector>

using namespace pelik;

namespace {

// planet-pelik-sim with these words; its standard error, or a warning.
pelik::testing::FinishedProgram Runner(const QStringList& arguments)
{
    std::vector<std::string> command{PELIK_SIM_PROGRAM};
    for (const QString& argument : arguments) command.push_back(argument.toStdString());
    return pelik::testing::RunProgram(command, std::chrono::minutes(1));
}

bool RunnerSucceeds(const QStringList& arguments)
{
    const auto runner = Runner(arguments);
    if (!runner.Succeeded()) qWarning() << "planet-pelik-sim failed:" << runner.err.c_str();
    return runner.Succeeded();
}

// What the runner says on its one line, as the error box shows a message.
QString RunnerComplaint(const QStringList& arguments)
{
    QString said = QString::fromStdString(Runner(arguments).err).trimmed();
    said.remove(0, QStringLiteral("planet-pelik-sim: ").size());
    return forms::MessageWithFullStop(said);
}

void SaveWithKey(TForm1& form, FileDialogDriver& dialogs, const QString& path)
{
    dialogs.Next(path);
    PressInWindow(form, Qt::Key_S, Qt::ControlModifier);
}

void OpenWithKey(TForm1& form, FileDialogDriver& dialogs, const QString& path)
{
    dialogs.Next(path);
    PressInWindow(form, Qt::Key_O, Qt::ControlModifier);
}

void Click(QWidget* button, int times = 1)
{
    for (int i = 0; i < times; ++i) QTest::mouseClick(button, Qt::LeftButton);
}

QImage Shown(TForm1& form) { return form.grab(OceanArea).toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class OceanFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Drawn by hand and saved, the ocean goes on in the runner to the very
    // state the window reaches, and the runner's rows are the window's
    // Populations history.
    void aDrawnOceanSavedGoesOnInTheRunnerAsInTheWindow()
    {
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        auto form = ShowFreshForm1(7);
        Click(form->ButtonFillOceanFish);
        DragThrough(*form, {PointOfCell(10, 10), PointOfCell(80, 30)}, Qt::ShiftModifier);
        DragThrough(*form, {PointOfCell(40, 60), PointOfCell(40, 90)});
        const QString drawn = folder.filePath(QStringLiteral("drawn.state"));
        SaveWithKey(*form, dialogs, drawn);
        QCOMPARE(FileBytes(drawn), QByteArray::fromStdString(experiment::StateText(form->World(), 7)));

        Click(form->ButtonStep, 25);
        const QString stepped = folder.filePath(QStringLiteral("stepped.state"));
        SaveWithKey(*form, dialogs, stepped);
        QCOMPARE(dialogs.Seen(), (QStringList{"Save the ocean", "Save the ocean"}));

        const QString continued = folder.filePath(QStringLiteral("continued.state"));
        const QString rows = folder.filePath(QStringLiteral("rows.csv"));
        QVERIFY(RunnerSucceeds(
            {"--load-state", drawn, "--generations", "25", "--save-state", continued, "--csv", rows}));
        QCOMPARE(FileBytes(continued), FileBytes(stepped));
        const QList<QByteArray> lines = FileBytes(rows).trimmed().split('\n');
        const PopulationHistory& history = form->History();
        QCOMPARE(lines.size() - 1, static_cast<qsizetype>(history.PointCount()));
        for (std::size_t point = 0; point < history.PointCount(); ++point) {
            const QList<QByteArray> fields = lines[static_cast<qsizetype>(point) + 1].split(',');
            QCOMPARE(fields[fields.size() - 3].toLongLong(), history.XAt(point));
            QCOMPARE(fields[fields.size() - 2].toDouble(), history.ValueAt(0, point));
            QCOMPARE(fields.back().toDouble(), history.ValueAt(1, point));
        }
    }

    // A state the runner saved opens with its generation, parameters and
    // seed shown and its ocean painted, and Step goes on as the runner does.
    void aRunnersStateGoesOnHereAsInTheRunner()
    {
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        const QString early = folder.filePath(QStringLiteral("early.state"));
        const QString earlyPng = folder.filePath(QStringLiteral("early.png"));
        const QString late = folder.filePath(QStringLiteral("late.state"));
        const QString latePng = folder.filePath(QStringLiteral("late.png"));
        const QStringList run{"--seed", "11", "--fish-gestation", "3", "--csv", "/dev/null"};
        QVERIFY(RunnerSucceeds(run +
                               QStringList{"--generations", "40", "--save-state", early, "--png", earlyPng}));
        QVERIFY(
            RunnerSucceeds(run + QStringList{"--generations", "55", "--save-state", late, "--png", latePng}));

        auto form = ShowFreshForm1(2);
        OpenWithKey(*form, dialogs, early);
        QCOMPARE(form->EditIterations->Text(), QStringLiteral("40"));
        QCOMPARE(EditOf(*form, "FishGestation")->Text(), QStringLiteral("3"));
        QCOMPARE(SliderOf(*form, "FishGestation")->Position(), 3);
        QCOMPARE(form->Seed(), 11u);
        QCOMPARE(Shown(*form), QImage(earlyPng).convertToFormat(QImage::Format_RGB32));

        Click(form->ButtonStep, 15);
        QCOMPARE(Shown(*form), QImage(latePng).convertToFormat(QImage::Format_RGB32));
        const QString saved = folder.filePath(QStringLiteral("saved.state"));
        SaveWithKey(*form, dialogs, saved);
        QCOMPARE(FileBytes(saved), FileBytes(late));
        QCOMPARE(dialogs.Seen(), (QStringList{"Open an ocean", "Save the ocean"}));
    }

    // Parameters beyond the sliders' ranges open as they are: the edit shows
    // the value, the slider stands at its end, and the state saves unchanged.
    void aStateBeyondTheSlidersOpensExactly()
    {
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        const QString state = folder.filePath(QStringLiteral("wide.state"));
        QVERIFY(RunnerSucceeds({"--seed", "1", "--fish-pop", "5000", "--stomach-size", "-4", "--generations",
                                "2", "--save-state", state, "--csv", "/dev/null"}));
        auto form = ShowFreshForm1(3);
        OpenWithKey(*form, dialogs, state);
        QCOMPARE(form->World().params.FishBeginPop, 5000);
        QCOMPARE(EditOf(*form, "FishBeginPop")->Text(), QStringLiteral("5000"));
        QCOMPARE(SliderOf(*form, "FishBeginPop")->Position(), 500);
        QCOMPARE(form->World().params.SharksStomachSize, -4);
        QCOMPARE(EditOf(*form, "SharksStomachSize")->Text(), QStringLiteral("-4"));
        QCOMPARE(SliderOf(*form, "SharksStomachSize")->Position(), 0);
        const QString again = folder.filePath(QStringLiteral("again.state"));
        SaveWithKey(*form, dialogs, again);
        QCOMPARE(FileBytes(again), FileBytes(state));
    }

    // A damaged or foreign file, or none, is refused in the error box with
    // the runner's own line, and the window stays as it was.
    void aFileThatIsNoOceanIsRefusedAsTheRunnerRefusesIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a damaged state") << "damaged.state" << QByteArray("damage");
        QTest::newRow("a cut state") << "cut.state" << QByteArray("cut");
        QTest::newRow("a picture") << "ocean.png" << QByteArray("png");
        QTest::newRow("an empty file") << "empty.state" << QByteArray();
    }

    void aFileThatIsNoOceanIsRefusedAsTheRunnerRefusesIt()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const QString good = folder.filePath(QStringLiteral("good.state"));
        QVERIFY(RunnerSucceeds({"--seed", "5", "--generations", "3", "--save-state", good, "--png",
                                folder.filePath(QStringLiteral("ocean.png")), "--csv", "/dev/null"}));
        const QByteArray state = FileBytes(good);
        if (bytes == "damage")
            WriteFileBytes(path, QByteArray(state).replace("iterations 3", "iterations 4"));
        if (bytes == "cut") WriteFileBytes(path, state.left(state.size() / 2));
        if (bytes.isEmpty()) WriteFileBytes(path, {});

        ModalBoxWatcher boxes;
        FileDialogDriver dialogs;
        auto form = ShowFreshForm1(9);
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonStep, 2);
        const OceanGrid grid = ToGrid(form->World().grids.CurrentView());
        const QImage picture = Shown(*form);
        dialogs.Next(path);
        ChooseFromPictureMenu(*form, "ActionOpenOcean");
        QTRY_COMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, RunnerComplaint({"--load-state", path, "--csv", "/dev/null"}));
        QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
        QVERIFY(ToGrid(form->World().grids.CurrentView()) == grid);
        QCOMPARE(form->World().Iterations, 2);
        QCOMPARE(form->Seed(), 9u);
        QCOMPARE(form->EditIterations->Text(), QStringLiteral("2"));
        QCOMPARE(Shown(*form), picture);
    }

    // A list of cells, the runner's hand-drawn start, takes the place of the
    // grid; the generation and the random source stay.
    void aListOfCellsTakesThePlaceOfTheGrid()
    {
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        const QString cells = folder.filePath(QStringLiteral("duel.txt"));
        WriteFileBytes(cells, "50 50 2 0 20\n49 50 1 3 0\n51 50 1 0 0\n");
        auto form = ShowFreshForm1(4);
        Click(form->ButtonFillOceanSharks);
        Click(form->ButtonStep, 3);
        const auto random = form->World().random;
        OpenWithKey(*form, dialogs, cells);
        QCOMPARE(CountPopulation(form->World()), (PopulationCount{2, 1}));
        QCOMPARE(form->World().grids.Current(50, 50), (Cell{Shark, 0, 20}));
        QCOMPARE(form->World().grids.Current(49, 50), (Cell{Fish, 3, 0}));
        QCOMPARE(form->World().Iterations, 3);
        QVERIFY(form->World().random == random);
        QCOMPARE(ShownColourOf(*form, 50, 50), Red);
        QCOMPARE(ShownColourOf(*form, 51, 50), Blue);
        QVERIFY(AllPixels(*form, QRect(10, 10, 100, 100), Aqua));
    }

    // Where no file can be made, saving says so in the runner's words and
    // makes nothing; a cancelled dialog does nothing at all.
    void aStateThatCannotBeWrittenIsRefused()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing/ocean.state"));
        ModalBoxWatcher boxes;
        FileDialogDriver dialogs;
        auto form = ShowFreshForm1(6);
        SaveWithKey(*form, dialogs, path);
        QTRY_COMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text, RunnerComplaint({"--seed", "6", "--generations", "0", "--save-state",
                                                        path, "--csv", "/dev/null"}));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});

        SaveWithKey(*form, dialogs, QString());
        QCOMPARE(dialogs.Seen().size(), 2);
        QCOMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }

    // The seed of the Initialize, read in the menu and copied with its
    // line or its key; after Initialize, the next one.
    void theSeedIsReadAndCopiedFromTheMenu()
    {
        auto form = ShowFreshForm1(41);
        QMenu* menu = OpenContextMenu(*form, PointOfCell(1, 1));
        QVERIFY(menu != nullptr);
        QVERIFY(MenuLines(*menu).contains(QStringLiteral("Copy seed 41\tCtrl+Shift+C")));
        ChooseFromMenu(*menu, *form, "ActionCopySeed");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("41"));
        Click(form->ButtonInitialize);
        PressInWindow(*form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
        menu = OpenContextMenu(*form, QPoint(400, 300));
        QVERIFY(menu != nullptr);
        QVERIFY(MenuLines(*menu).contains(QStringLiteral("Copy seed 42\tCtrl+Shift+C")));
        menu->close();
    }
};

QTEST_MAIN(OceanFilesTest)
#include "ocean_files_test.moc"
