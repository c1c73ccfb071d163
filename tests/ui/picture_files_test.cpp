// The picture and the animation saved from Form1, through their keys and
// the file dialog: the bytes of the real planet-pelik-sim's --png and
// --gif for the same seed, parameters and generations, written as it
// writes them, whole or not at all.

#include "outputs/output_target.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/modal_box_watcher.h"
#include "tests/ui/form1_fixture.h"
#include "tests/ui/picture_input.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

using namespace pelik;

namespace {

// What planet-pelik-sim writes to the one output named by `option`.
QByteArray RunnersFile(const QStringList& arguments, const char* option)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("runner.out"));
    std::vector<std::string> command{PELIK_SIM_PROGRAM};
    for (const QString& argument : arguments + QStringList{"--csv", "/dev/null", option, path})
        command.push_back(argument.toStdString());
    const auto runner = pelik::testing::RunProgram(command, std::chrono::minutes(1));
    if (!runner.Succeeded()) qWarning() << "planet-pelik-sim failed:" << runner.err.c_str();
    return FileBytes(path);
}

QStringList FilesIn(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// The file the recording is to replace.
QString OldFileIn(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("run.gif"));
    WriteFileBytes(path, "old");
    return path;
}

int FailingRename(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

}  // namespace

class PictureFilesTest : public QObject {
    Q_OBJECT

private slots:
    // The picture of the generation the ocean stands at, also while "Go"
    // paints only every 100th.
    void thePictureIsTheRunnersPng()
    {
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        auto form = FilledForm1(7);
        form->SetSpeed({FullSpeed, 100});
        RunUntilAtLeast(*form, 17);
        const int generations = form->World().Iterations;
        const QString path = folder.filePath(QStringLiteral("ocean.png"));
        dialogs.Next(path);
        PressInWindow(*form, Qt::Key_E);
        QCOMPARE(dialogs.Seen(), QStringList{"Save the picture"});
        const QByteArray png = FileBytes(path);
        QVERIFY(!png.isEmpty());
        QCOMPARE(png, RunnersFile({"--seed", "7", "--generations", QString::number(generations)}, "--png"));
    }

    // Recorded from the Initialize to the Stop, the animation holds a frame
    // for every generation, painted or not, at any speed.
    void theAnimationIsTheRunnersGif_data()
    {
        QTest::addColumn<int>("perSecond");
        QTest::addColumn<int>("paintEvery");
        QTest::addColumn<bool>("go");
        QTest::newRow("Step") << int{FullSpeed} << 1 << false;
        QTest::newRow("Go, 100 a second") << 100 << 1 << true;
        QTest::newRow("Go at full speed, every 10th painted") << int{FullSpeed} << 10 << true;
    }

    void theAnimationIsTheRunnersGif()
    {
        QFETCH(int, perSecond);
        QFETCH(int, paintEvery);
        QFETCH(bool, go);
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        auto form = FilledForm1(12);
        form->SetSpeed({perSecond, paintEvery});
        const QString path = folder.filePath(QStringLiteral("run.gif"));
        dialogs.Next(path);
        ChooseFromPictureMenu(*form, "ActionRecord");
        QVERIFY(form->Recording());
        if (go) {
            RunUntilAtLeast(*form, 23);
        } else {
            for (int step = 0; step < 6; ++step) QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        }
        const int generations = form->World().Iterations;
        QMenu* menu = OpenContextMenu(*form, PointOfCell(0, 0));
        QVERIFY(menu != nullptr);
        QVERIFY(MenuLines(*menu).contains(
            QStringLiteral("Stop recording (%1 frames)\tCtrl+R").arg(generations + 1)));
        ChooseFromMenu(*menu, *form, "ActionRecord");
        QVERIFY(!form->Recording());
        QCOMPARE(FileBytes(path),
                 RunnersFile({"--seed", "12", "--generations", QString::number(generations)}, "--gif"));
        QCOMPARE(FilesIn(folder), QStringList{"run.gif"});
    }

    // At other sizes, the picture is the ocean's own at 3 pixels a cell and
    // the animation the runner's, whatever the window's picture shows of
    // them, zoomed in or not.
    void thePictureAndTheAnimationAtOtherSizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("zoom");
        QTest::newRow("7 x 13") << 7 << 13 << 0;
        QTest::newRow("150 x 40") << 150 << 40 << 0;
        QTest::newRow("1000 x 1000, zoomed in") << 1000 << 1000 << 3;
    }

    void thePictureAndTheAnimationAtOtherSizes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, zoom);
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        auto form = ShowForm1OfSize({width, height}, 14);
        QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
        QTest::mouseClick(form->ButtonFillOceanSharks, Qt::LeftButton);
        for (int notch = 0; notch < zoom; ++notch) PressInWindow(*form, Qt::Key_Plus);
        const QString gif = folder.filePath(QStringLiteral("run.gif"));
        dialogs.Next(gif);
        PressInWindow(*form, Qt::Key_R);
        for (int step = 0; step < 3; ++step) QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        PressInWindow(*form, Qt::Key_R);
        const QString png = folder.filePath(QStringLiteral("ocean.png"));
        dialogs.Next(png);
        PressInWindow(*form, Qt::Key_E);
        const QStringList run{
            "--seed",        "14", "--width", QString::number(width), "--height", QString::number(height),
            "--generations", "3"};
        QCOMPARE(FileBytes(gif), RunnersFile(run, "--gif"));
        const QByteArray picture = FileBytes(png);
        QCOMPARE(picture, RunnersFile(run, "--png"));
        QCOMPARE(QImage::fromData(picture).size(), QSize(3 * width, 3 * height));
    }

    // A recording started from a later generation is the runner's animation
    // of the run continued from a state saved there.
    void aRecordingFromLaterOnIsTheContinuedRunsGif()
    {
        const QTemporaryDir folder;
        FileDialogDriver dialogs;
        auto form = FilledForm1(21);
        for (int step = 0; step < 5; ++step) QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        const QString state = folder.filePath(QStringLiteral("at5.state"));
        dialogs.Next(state);
        PressInWindow(*form, Qt::Key_S);
        const QString path = folder.filePath(QStringLiteral("later.gif"));
        dialogs.Next(path);
        PressInWindow(*form, Qt::Key_R);
        for (int step = 0; step < 4; ++step) QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        PressInWindow(*form, Qt::Key_R);
        QCOMPARE(FileBytes(path), RunnersFile({"--load-state", state, "--generations", "4"}, "--gif"));
    }

    // Until the recording stops, the file it replaces stays as it was; a
    // form closed while recording puts its animation in place.
    void theOldFileStaysUntilTheRecordingEnds()
    {
        const QTemporaryDir folder;
        const QString path = OldFileIn(folder);
        FileDialogDriver dialogs;
        auto form = FilledForm1(3);
        dialogs.Next(path);
        PressInWindow(*form, Qt::Key_R);
        for (int step = 0; step < 3; ++step) QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        QCOMPARE(FileBytes(path), QByteArray("old"));
        QCOMPARE(FilesIn(folder).size(), 2);
        form.reset();
        QCOMPARE(FileBytes(path), RunnersFile({"--seed", "3", "--generations", "3"}, "--gif"));
        QCOMPARE(FilesIn(folder), QStringList{"run.gif"});
    }

    // When the animation cannot be put in place, the error box says so and
    // the old file stays, with nothing beside it.
    void aRecordingThatCannotBePutInPlaceLeavesTheOldFile()
    {
        const QTemporaryDir folder;
        const QString path = OldFileIn(folder);
        ModalBoxWatcher boxes;
        FileDialogDriver dialogs;
        auto form = FilledForm1(4);
        dialogs.Next(path);
        PressInWindow(*form, Qt::Key_R);
        QTest::mouseClick(form->ButtonStep, Qt::LeftButton);
        const auto rename = outputs::ReplaceRenameForTesting(FailingRename);
        PressInWindow(*form, Qt::Key_R);
        outputs::ReplaceRenameForTesting(rename);
        QTRY_COMPARE(boxes.Seen().size(), 1u);
        QVERIFY2(boxes.Seen()[0].text.startsWith(
                     QStringLiteral("could not write the animation to '%1'").arg(path)),
                 qPrintable(boxes.Seen()[0].text));
        QVERIFY(!form->Recording());
        QCOMPARE(FileBytes(path), QByteArray("old"));
        QCOMPARE(FilesIn(folder), QStringList{"run.gif"});
    }

    // Where no file can be made, the recording does not start.
    void aRecordingThatCannotStartSaysSo()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing/run.gif"));
        ModalBoxWatcher boxes;
        FileDialogDriver dialogs;
        auto form = FilledForm1(5);
        dialogs.Next(path);
        PressInWindow(*form, Qt::Key_R);
        QTRY_COMPARE(boxes.Seen().size(), 1u);
        QCOMPARE(boxes.Seen()[0].text,
                 QStringLiteral("cannot open '%1' for writing: No such file or directory.").arg(path));
        QVERIFY(!form->Recording());
        QCOMPARE(FilesIn(folder), QStringList{});
    }
};

QTEST_MAIN(PictureFilesTest)
#include "picture_files_test.moc"
