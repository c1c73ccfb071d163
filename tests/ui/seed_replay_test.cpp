// The seeds of the window's Initialize: said on standard error every time,
// taken from --seed and counted up when given, and good for replaying a
// watched run in the headless runner.

#include "sim/random_source.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/runner_picture.h"
#include "tests/ui/form1_fixture.h"
#include "ui/command_line.h"

#include <QtTest>

#include <cstdint>
#include <memory>
#include <string>

using namespace pelik;

namespace {

// The world InitializeOcean makes from this seed.
std::unique_ptr<OceanWorld> WorldSeeded(std::uint32_t seed)
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, seed);
    return world;
}

// The exact text expected on standard error, one line a seed in the order given: {7, 8} gives
// "seed 7", a newline, "seed 8" and a newline. Compared with everything captured, it also fails on
// a seed said too often.
std::string SeedLines(std::initializer_list<std::uint32_t> seeds)
{
    std::string lines;
    for (const std::uint32_t seed : seeds) lines += "seed " + std::to_string(seed) + "\n";
    return lines;
}

void Click(QWidget* button, int times = 1)
{
    for (int i = 0; i < times; ++i) QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class SeedReplayTest : public QObject {
    Q_OBJECT

private slots:
    void watchedRunPaintsTheRunnersOcean()
    {
        // Has to exist before the form, because showing a fresh form already says its first seed.
        const CapturedStderr err;
        auto form = ShowFreshForm1(7);
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonFillOceanSharks);
        Click(form->ButtonStep, 3);
        const QImage shown = form->grab(OceanArea).toImage().convertToFormat(QImage::Format_RGB32);
        // Both kinds must be visible first, or two pictures of an empty ocean could match and
        // prove nothing.
        QVERIFY(PixelsOfColour(*form, OceanArea, Blue) > 0);
        QVERIFY(PixelsOfColour(*form, OceanArea, Red) > 0);

        const QImage drawn = RunnerPicture({"--seed", "7", "--generations", "3"});
        QCOMPARE(drawn.size(), QSize(300, 300));
        QCOMPARE(shown, drawn);
        // Only one seed is said: neither the filling nor the Steps take a new one.
        QCOMPARE(err.Text(), SeedLines({7}));
    }

    // The parameters given on the window's command line with the runner's
    // options are the runner's: beyond a slider's range too, where the
    // slider stands at its end and the edit shows the value.
    void theRunnersOptionsOnTheWindowsCommandLineRepeatItsRun()
    {
        const QStringList options{"--seed",         "7", "--fish-pop", "5000", "--shark-gestation", "3",
                                  "--stomach-size", "30"};
        // Owns the text the string views below point into. It is filled completely before the
        // views are made, since a growing vector may move its strings and leave earlier views
        // dangling.
        std::vector<std::string> owned;
        for (const QString& word : options) owned.push_back(word.toStdString());
        const std::vector<std::string_view> words(owned.begin(), owned.end());
        const ParsedWindowOptions parsed = ParseWindowOptions(words);
        QVERIFY(parsed.options);
        const CapturedStderr err;
        // Built straight from the parsed options, as ShowFreshForm1 is given no more than a seed
        // in these tests.
        auto form = std::make_unique<TForm1>(parsed.options->start);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(EditOf(*form, "FishBeginPop")->Text(), QStringLiteral("5000"));
        // 5000 and 30 lie beyond their sliders, which stop at 500 and 20, while the gestation of 3
        // fits and is shown as it is. The world must hold the full values and not the sliders'
        // positions.
        QCOMPARE(SliderOf(*form, "FishBeginPop")->Position(), 500);
        QCOMPARE(EditOf(*form, "SharksStomachSize")->Text(), QStringLiteral("30"));
        QCOMPARE(SliderOf(*form, "SharksStomachSize")->Position(), 20);
        QCOMPARE(SliderOf(*form, "SharksGestation")->Position(), 3);
        QCOMPARE(form->World().params.FishBeginPop, 5000);
        QCOMPARE(form->World().params.SharksStomachSize, 30);
        Click(form->ButtonFillOceanFish);
        Click(form->ButtonFillOceanSharks);
        Click(form->ButtonStep, 3);
        const QImage shown = form->grab(OceanArea).toImage().convertToFormat(QImage::Format_RGB32);
        // The number of generations goes to the runner alone; the window makes the same three by
        // its Steps.
        QCOMPARE(shown, RunnerPicture(options + QStringList{"--generations", "3"}));
        QCOMPARE(err.Text(), SeedLines({7}));
    }

    void eachInitializeTakesTheNextSeed_data()
    {
        QTest::addColumn<std::uint32_t>("first");
        QTest::addColumn<std::uint32_t>("second");
        QTest::addColumn<std::uint32_t>("third");
        QTest::newRow("counting up") << 7u << 8u << 9u;
        // The seed is an unsigned 32-bit number, so one more than 4294967295 is 0.
        QTest::newRow("wrapping after the largest") << 4294967294u << 4294967295u << 0u;
    }

    void eachInitializeTakesTheNextSeed()
    {
        QFETCH(std::uint32_t, first);
        QFETCH(std::uint32_t, second);
        QFETCH(std::uint32_t, third);
        const CapturedStderr err;
        auto form = ShowFreshForm1(first);
        // The priorities serve as the mark of a seed: they are compared with those of a world made
        // directly from it. The form took the first seed when it was made, so two presses of
        // Initialize use up the other two.
        QVERIFY(form->World().priorities == WorldSeeded(first)->priorities);
        Click(form->ButtonInitialize);
        QVERIFY(form->World().priorities == WorldSeeded(second)->priorities);
        Click(form->ButtonInitialize);
        QVERIFY(form->World().priorities == WorldSeeded(third)->priorities);
        QCOMPARE(err.Text(), SeedLines({first, second, third}));
    }

    // Without --seed the clock seeds every Initialize, and the seed said is
    // the one that made the world.
    void clockSeedIsSaidAndRepeatsTheWorld()
    {
        const CapturedStderr err;
        // Read before the form is made, as the lower bound for the seed the form takes from the
        // clock.
        const std::uint32_t before = ClockSeed();
        auto form = ShowFreshForm1();
        const QString said = QString::fromStdString(err.Text());
        QVERIFY2(said.startsWith(QStringLiteral("seed ")) && said.endsWith(u'\n'), qPrintable(said));
        bool read = false;
        // Skips the five characters of "seed " and the final newline. A second seed line would
        // leave text that is no number, so the reading also proves that one seed was said.
        const std::uint32_t seed = said.mid(5).trimmed().toUInt(&read);
        QVERIFY(read);
        // The clock may move on by one between the two readings. The subtraction is unsigned, so a
        // step from 4294967295 to 0 still counts as 1, while a seed older than the first reading
        // becomes a huge number and fails.
        QVERIFY(seed - before <= 1u);
        QVERIFY(form->World().priorities == WorldSeeded(seed)->priorities);
    }
};

QTEST_MAIN(SeedReplayTest)
#include "seed_replay_test.moc"
