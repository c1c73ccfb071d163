// The window's command line: its own options read before Qt starts, and the
// real planet-pelik started as a process for what only a process shows, its
// exit status and standard error.

#include "sim/parameter_table.h"
#include "sim/random_source.h"
#include "tests/support/child_process.h"
#include "ui/command_line.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace pelik;

// Checks the window program's command line at two levels: some slots hand word lists to
// ParseWindowOptions inside this process and compare the options or the error text, while others
// start the real program and compare its exit status and output. Two slots take the expected error
// text from the runner itself, so window and runner must keep the same wording. A data-driven slot
// takes its rows from the slot of the same name ending in _data. The declarations here let
// SimParams and RunSpeed be column types in those rows.
Q_DECLARE_METATYPE(pelik::SimParams)
Q_DECLARE_METATYPE(pelik::RunSpeed)

namespace {

ParsedWindowOptions Parse(const QStringList& words)
{
    // The views in args point into these strings, so owned must be filled completely before args
    // is built: a later push_back could move the strings and leave the views dangling.
    std::vector<std::string> owned;
    for (const QString& word : words) owned.push_back(word.toStdString());
    const std::vector<std::string_view> args(owned.begin(), owned.end());
    return ParseWindowOptions(args);
}

// The memory the machine has available moves between the window's reading
// and the runner's, so that figure alone is compared by its form.
QString WithMemoryRoomMasked(QString message)
{
    // Matches a whole number or one with a single decimal, so "more than the 15.5 GB " becomes
    // "more than the (room) ". A figure in any other form stays unmasked.
    static const QRegularExpression room(QStringLiteral("more than the \\d+(\\.\\d)? [kMGTP]B "));
    return message.replace(room, QStringLiteral("more than the (room) "));
}

using pelik::testing::ChildProcess;
using pelik::testing::ChildSetup;
using pelik::testing::RunProgram;
using namespace std::chrono_literals;

// An environment with no display at all: a program that tried to open its
// window here would fail.
ChildSetup NoDisplay() { return {.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}; }

// Builds the full command: the program's path comes first, then the arguments in their given
// order.
std::vector<std::string> Window(const QStringList& arguments)
{
    std::vector<std::string> words{PELIK_WINDOW_PROGRAM};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    return words;
}

// Starts planet-pelik on the offscreen platform and returns the first
// "seed" line on its standard error, or all it said if none came within
// half a minute; the window itself is left running.
QString FirstSeedLine(const QTemporaryDir& folder, std::optional<ChildProcess>& window,
                      const QStringList& arguments)
{
    ChildSetup setup = NoDisplay();
    setup.standardError = folder.filePath(QStringLiteral("err.txt")).toStdString();
    // The process is made in the caller's optional so that it outlives this function. Callers
    // declare the folder before the optional; destruction runs in reverse, so the process object
    // goes before the folder that holds its error file.
    window.emplace(Window(arguments + QStringList{"-platform", "offscreen"}), setup);
    QFile said(QString::fromStdString(setup.standardError));
    QString err;
    // 3000 turns of 10 ms make the half minute. A program that ends early stops the wait at once,
    // and the caller then gets the text read so far.
    for (int wait = 0; wait < 3000 && window->Running(); ++wait) {
        // The file may not exist yet on the first turns, so a failed open just means another turn.
        // Each successful one reads the file again from its start.
        if (said.open(QIODevice::ReadOnly)) {
            err = QString::fromLocal8Bit(said.readAll());
            said.close();
        }
        // "seed 42\n" splits into "seed 42" and an empty piece, so the line counts as complete. A
        // half-written "seed 4" is a single piece and is passed over until its newline arrives.
        const QStringList lines = err.split(u'\n');
        // The last piece may be a line still being written.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].startsWith(QStringLiteral("seed "))) return lines[i];
        }
        QTest::qWait(10);
    }
    return err;
}

}  // namespace

class WindowCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void acceptedCommandLines_data()
    {
        // The column names and types must match the QFETCH calls in acceptedCommandLines, and each
        // row must stream its values in this column order.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<std::optional<std::uint32_t>>("seed");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("chart");
        // Left empty, this is what the parser must report when no seed was given; it is not a seed
        // of 0, which a row below expects as a real value.
        const std::optional<std::uint32_t> clock;
        QTest::newRow("nothing: the clock") << QStringList{} << clock << false << false << false;
        QTest::newRow("a seed") << QStringList{"--seed", "7"} << std::optional<std::uint32_t>(7) << false
                                << false << false;
        // 4294967295 is 2^32 - 1, the largest value a 32-bit unsigned seed holds; one more is
        // refused in refusedCommandLines.
        QTest::newRow("the largest seed")
            << QStringList{"--seed", "4294967295"} << std::optional<std::uint32_t>(4294967295u) << false
            << false << false;
        // Qt's single-dash options and their values are passed over without an error, and a seed
        // standing between them is still found.
        QTest::newRow("Qt's options left for Qt")
            << QStringList{"-platform", "offscreen", "--seed", "0", "-style", "fusion"}
            << std::optional<std::uint32_t>(0) << false << false << false;
        QTest::newRow("the last seed counts") << QStringList{"--seed", "1", "--seed", "2"}
                                              << std::optional<std::uint32_t>(2) << false << false << false;
        // The unknown --bogus would be refused on its own; after --help it is not looked at.
        QTest::newRow("help stops the reading")
            << QStringList{"--help", "--bogus"} << clock << true << false << false;
        QTest::newRow("the chart") << QStringList{"--chart"} << clock << false << false << true;
        QTest::newRow("the chart and a seed") << QStringList{"--seed", "3", "--chart", "-platform", "xcb"}
                                              << std::optional<std::uint32_t>(3) << false << false << true;
        QTest::newRow("version") << QStringList{"-platform", "xcb", "--version"} << clock << false << true
                                 << false;
    }

    void acceptedCommandLines()
    {
        QFETCH(QStringList, words);
        QFETCH(std::optional<std::uint32_t>, seed);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(bool, chart);
        const ParsedWindowOptions parsed = Parse(words);
        // A failed QVERIFY2 returns from the slot, so the lines below dereference options only
        // when it holds a value. On failure the parser's own message is shown.
        QVERIFY2(parsed.options.has_value(), parsed.error.c_str());
        QCOMPARE(parsed.options->start.seed, seed);
        QCOMPARE(parsed.options->help, help);
        QCOMPARE(parsed.options->version, version);
        QCOMPARE(parsed.options->chart, chart);
    }

    // The window's settings: the parameters by the runner's option names,
    // the speed and how often "Go" paints; what is not given is the default.
    void settingsOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<SimParams>("params");
        QTest::addColumn<RunSpeed>("speed");
        // Zero, a negative number and 2147483647, the largest 32-bit signed value, are all
        // accepted here: parsing takes them as they are and does not limit them to sensible
        // populations.
        SimParams many;
        many.FishBeginPop = 5000;
        many.FishGestation = 0;
        many.SharksBeginPop = -3;
        many.SharksGestation = 2147483647;
        many.SharksStomachSize = 7;
        QTest::newRow("nothing: the defaults") << QStringList{} << SimParams{} << ProgramStartSpeed;
        QTest::newRow("every parameter")
            << QStringList{"--fish-pop",        "5000",       "--fish-gestation", "0", "--shark-pop", "-3",
                           "--shark-gestation", "2147483647", "--stomach-size",   "7"}
            << many << ProgramStartSpeed;
        // Members not named in the initialiser keep their defaults, so this row also checks that
        // the size options leave the other parameters alone.
        QTest::newRow("an ocean's size") << QStringList{"--width", "200", "--height", "50"}
                                         << SimParams{.Width = 200, .Height = 50} << ProgramStartSpeed;
        // A range that holds just the value 7 is still one ocean, so it is accepted, unlike the
        // list '1,2' refused further down.
        QTest::newRow("a one-value range") << QStringList{"--stomach-size", "7:1:7"}
                                           << SimParams{.SharksStomachSize = 7} << ProgramStartSpeed;
        // The second member is how often the run paints. It stays 1 when only --speed is given,
        // and the next row sets it to 100 with --paint-every.
        QTest::newRow("full speed") << QStringList{"--speed", "full"} << SimParams{}
                                    << RunSpeed{FullSpeed, 1};
        QTest::newRow("1 a second, every 100th")
            << QStringList{"--speed", "1", "--paint-every", "100"} << SimParams{} << RunSpeed{1, 100};
        QTest::newRow("the last counts")
            << QStringList{"--speed", "10", "--speed", "1000"} << SimParams{} << RunSpeed{1000, 1};
    }

    void settingsOnTheCommandLine()
    {
        QFETCH(QStringList, words);
        QFETCH(SimParams, params);
        QFETCH(RunSpeed, speed);
        const ParsedWindowOptions parsed = Parse(words);
        QVERIFY2(parsed.options.has_value(), parsed.error.c_str());
        // The parameters are compared as a whole, so an option that also changed a neighbouring
        // parameter would fail here.
        QVERIFY(parsed.options->start.params == params);
        QCOMPARE(parsed.options->start.speed, speed);
    }

    // Each parameter's option refuses what the runner's refuses, with the
    // runner's own words; a list or a range of several values, which the
    // runner sweeps, names one ocean too many for the window.
    void parameterOptionsRefuseWhatTheRunnerRefuses()
    {
        for (const ParameterInfo& parameter : Parameters) {
            // The option name is passed with its length, so the conversion does not depend on a
            // terminating zero.
            const QString option =
                QStringLiteral("--") +
                QString::fromLatin1(parameter.option.data(), qsizetype(parameter.option.size()));
            // The values are a word, a number beyond 32 bits, a fraction, nothing, a plus sign and
            // a range with only two parts. Each one costs a start of the runner.
            for (const QString& value : QStringList{"x", "99999999999", "1.5", "", "+3", "5:1"}) {
                const ParsedWindowOptions parsed = Parse({option, value});
                QVERIFY(!parsed.options.has_value());
                const auto runner =
                    RunProgram({PELIK_SIM_PROGRAM, option.toStdString(), value.toStdString()}, 30s);
                // The runner's line carries its program name in front and a hint at the end, which
                // the parser's error lacks. Both are cut off, with the newline, before the texts
                // are compared.
                QString said = QString::fromStdString(runner.err).trimmed();
                said.remove(QStringLiteral("planet-pelik-sim: "));
                said.remove(QStringLiteral(" (see --help)"));
                QCOMPARE(QString::fromStdString(parsed.error), said);
            }
            // Here the runner cannot serve as the model, since it accepts a list, so the expected
            // text is written out.
            const ParsedWindowOptions several = Parse({option, "1,2"});
            QVERIFY(!several.options.has_value());
            QCOMPARE(QString::fromStdString(several.error),
                     option + " takes one value in the window, got '1,2'");
        }
    }

    // An ocean that cannot be made, by its sides or the memory it needs
    // here, is refused in the runner's words.
    void sizesThatCannotBeMadeAreRefusedAsTheRunnerRefusesThem()
    {
        // The first three cases break the limits 1..65535 on a side. In the last both sides are
        // allowed, but 65535 x 65535 is 4294836225 cells, so it has to be refused for memory.
        const std::vector<QStringList> cases{{"--width", "0"},
                                             {"--height", "65536"},
                                             {"--width", "-5", "--height", "7"},
                                             {"--width", "65535", "--height", "65535"}};
        for (const QStringList& words : cases) {
            const ParsedWindowOptions parsed = Parse(words);
            QVERIFY(!parsed.options.has_value());
            std::vector<std::string> runner{PELIK_SIM_PROGRAM};
            for (const QString& word : words) runner.push_back(word.toStdString());
            QString said = QString::fromStdString(RunProgram(runner, 30s).err).trimmed();
            said.remove(QStringLiteral("planet-pelik-sim: "));
            said.remove(QStringLiteral(" (see --help)"));
            // An empty text would mean the runner did not complain at all; the failure then names
            // the words that were tried.
            QVERIFY2(!said.isEmpty(), qPrintable(words.join(u' ')));
            QCOMPARE(WithMemoryRoomMasked(QString::fromStdString(parsed.error)), WithMemoryRoomMasked(said));
            // If the message speaks of memory, the mask must have matched. Otherwise a changed
            // number format would leave raw figures in the comparison above, which could differ
            // from one reading to the next.
            QVERIFY2(!said.contains(QStringLiteral("more than the ")) ||
                         WithMemoryRoomMasked(said).contains(QStringLiteral("(room)")),
                     qPrintable(said));
        }
        // After --help the rest is not read, so even a width of 0 does not get in the way of the
        // help.
        QVERIFY(Parse({"--help", "--width", "0"}).options.has_value());
    }

    void refusedCommandLines_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("error");
        // %1 is replaced with the refused text exactly as typed, so a leading space or an empty
        // value must show up unchanged between the quotes.
        const QString notASeed = QStringLiteral("--seed needs an integer in 0..4294967295, got '%1'");
        QTest::newRow("no value") << QStringList{"--seed"} << "option --seed needs a value";
        QTest::newRow("negative") << QStringList{"--seed", "-1"} << notASeed.arg("-1");
        // 4294967296 is 2^32, one past the largest seed; it must be refused rather than wrap round
        // to 0.
        QTest::newRow("beyond 32 bits") << QStringList{"--seed", "4294967296"} << notASeed.arg("4294967296");
        QTest::newRow("plus sign") << QStringList{"--seed", "+7"} << notASeed.arg("+7");
        QTest::newRow("leading space") << QStringList{"--seed", " 7"} << notASeed.arg(" 7");
        QTest::newRow("trailing letter") << QStringList{"--seed", "7x"} << notASeed.arg("7x");
        QTest::newRow("hexadecimal") << QStringList{"--seed", "0x10"} << notASeed.arg("0x10");
        QTest::newRow("empty") << QStringList{"--seed", ""} << notASeed.arg("");
        QTest::newRow("unknown option") << QStringList{"--seeds", "7"} << "unknown option '--seeds'";
        // With one dash the same option is accepted above; with two it counts as one of the
        // window's own and is unknown.
        QTest::newRow("Qt's option with two dashes")
            << QStringList{"--platform", "xcb"} << "unknown option '--platform'";
        QTest::newRow("a speed not offered")
            << QStringList{"--speed", "50"} << "--speed takes full, 1000, 100, 30, 10 or 1, got '50'";
        QTest::newRow("no speed") << QStringList{"--speed"} << "option --speed needs a value";
        QTest::newRow("a painting not offered")
            << QStringList{"--paint-every", "0"} << "--paint-every takes 1, 10 or 100, got '0'";
        QTest::newRow("a runner's option")
            << QStringList{"--generations", "5"} << "unknown option '--generations'";
    }

    void refusedCommandLines()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, error);
        const ParsedWindowOptions parsed = Parse(words);
        QVERIFY(!parsed.options.has_value());
        QCOMPARE(QString::fromStdString(parsed.error), error);
    }

    // No display is needed to refuse a command line: it is read before Qt
    // starts. Without a display and with a good command line, the failure is
    // one line too, where Qt alone would abort with several.
    void programSaysOneLineAndExits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The status tells the two kinds of failure apart: a command line that was refused, and a
        // good one whose window could not be opened.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("bad seed") << QStringList{"--seed", "x"} << WindowExitBadCommandLine
                                  << "planet-pelik: --seed needs an integer in 0..4294967295, got 'x'";
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << WindowExitBadCommandLine << "planet-pelik: unknown option '--bogus'";
        QTest::newRow("no ocean of that width")
            << QStringList{"--width", "0", "--height", "50"} << WindowExitBadCommandLine
            << "planet-pelik: --width takes 1..65535, got 0";
        QTest::newRow("no display") << QStringList{"--seed", "7"} << WindowExitFailed
                                    << "planet-pelik: cannot open the window: could not connect to display";
        QTest::newRow("unknown platform") << QStringList{"-platform", "nowhere"} << WindowExitFailed
                                          << "planet-pelik: cannot open the window: Could not find the Qt "
                                             "platform plugin \"nowhere\" in \"\"";
        // This plugin starts but finds no screen; Qt would abort at the first window.
        QTest::newRow("no screen") << QStringList{"-platform", "linuxfb:fb=/nonexistent/fb0"}
                                   << WindowExitFailed
                                   << "planet-pelik: cannot open the window: no screen available";
    }

    void programSaysOneLineAndExits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, line);
        // The display variables are removed for every row, so only a -platform argument can choose
        // the platform.
        const auto window = RunProgram(Window(arguments), 30s, NoDisplay());
        QVERIFY(window.end);
        QCOMPARE(window.end->exitStatus, std::optional<int>(status));
        // The whole of standard error is compared, newline included, so an extra line from Qt
        // would fail the check.
        QCOMPARE(QString::fromLocal8Bit(window.err.c_str()), line + u'\n');
        QCOMPARE(window.out, std::string());
    }

    void helpThatCannotBeWrittenIsAFailure()
    {
        // On Linux each write to /dev/full fails as if the disk were full, which makes the output
        // error repeatable.
        if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
        const QTemporaryDir folder;
        const std::string err = folder.filePath(QStringLiteral("err.txt")).toStdString();
        ChildProcess window(Window({"--help"}), {.standardOutput = "/dev/full", .standardError = err});
        QVERIFY(window.Started());
        const auto end = window.WaitWithin(30s);
        QVERIFY(end);
        QCOMPARE(end->exitStatus, std::optional<int>(WindowExitFailed));
        QFile said(QString::fromStdString(err));
        QVERIFY(said.open(QIODevice::ReadOnly));
        QCOMPARE(said.readAll(), QByteArray("planet-pelik: could not write to standard output\n"));
    }

    // With its chart as without, the window starts and initialises its world.
    void programSaysTheSeedOfItsFirstInitialize()
    {
        for (const QStringList& chart : {QStringList{}, QStringList{"--chart"}}) {
            // A fresh folder for each start keeps the second run from finding the seed line of the
            // first.
            const QTemporaryDir folder;
            std::optional<ChildProcess> window;
            // The largest seed also shows that the number is printed unsigned; as a signed 32-bit
            // value it would read -1.
            QCOMPARE(FirstSeedLine(folder, window, chart + QStringList{"--seed", "4294967295"}),
                     QStringLiteral("seed 4294967295"));
        }
    }

    void programSaysTheClockSeedWithoutOne()
    {
        const QTemporaryDir folder;
        std::optional<ChildProcess> window;
        // Read before the start and again after the line has arrived, the clock brackets the
        // moment at which the program took its seed.
        const std::uint32_t before = ClockSeed();
        const QString line = FirstSeedLine(folder, window, {});
        const std::uint32_t after = ClockSeed();
        QVERIFY2(line.startsWith(QStringLiteral("seed ")), qPrintable(line));
        const std::uint32_t seed = line.mid(5).toUInt();
        // Unsigned differences keep this right when the clock's value wraps. With before
        // 4294967290, seed 2 and after 4 it compares 8 <= 10. A seed from before the start would
        // give a huge difference and fail.
        QVERIFY2(seed - before <= after - before, qPrintable(line));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file, not in
// a header.
QTEST_MAIN(WindowCommandLineTest)
#include "window_command_line_test.moc"
