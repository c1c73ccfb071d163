/*
 * Drives the runner through its command-line words and checks the status, the rows, the error text
 * and the files it leaves. The central test rebuilds each run in a second world with the
 * simulation's own commands and compares the rows and the dump line by line, using the helpers
 * that spell a case as options, format a row and list the cells. The other tests cover repeatable
 * output, the announced seed, progress display, paths that cannot be opened, failing output and
 * the escaping of echoed bytes. Tests that write files use a scratch folder of their own.
 */
#include "runner/runner_main.h"

#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;
using testing::ConsoleSetup;
using testing::FillingBuffer;
using testing::Lines;
using testing::ReadFile;
using testing::RunOn;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// One run of the parameterised test. The name becomes the end of the test's name, so it must be
// unique among the cases and hold only characters that GoogleTest accepts there. Parameters that a
// case does not set keep the defaults of SimParams.
struct RunCase {
    const char* name;
    std::uint32_t seed;
    SimParams params;
    std::int32_t generations;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const RunCase& run, std::ostream* os) { *os << run.name; }

// Spells a case as command-line words. Width and height are not passed on, so a case must leave
// them at their defaults, or the reference world would differ in size from the runner's.
std::vector<std::string> ArgsFor(const RunCase& run)
{
    const SimParams& p = run.params;
    // A 64-bit value holds both the unsigned seed and the signed parameters unchanged: seed
    // 4294967295 is written as that and not as -1, and -4 stays -4.
    const std::pair<const char*, std::int64_t> options[] = {
        {"--seed", run.seed},
        {"--generations", run.generations},
        {"--fish-pop", p.FishBeginPop},
        {"--fish-gestation", p.FishGestation},
        {"--shark-pop", p.SharksBeginPop},
        {"--shark-gestation", p.SharksGestation},
        {"--stomach-size", p.SharksStomachSize},
    };
    std::vector<std::string> args;
    for (const auto& [option, value] : options) args.insert(args.end(), {option, std::to_string(value)});
    return args;
}

// A single run's row: run 0, its seed and parameters, then the counts.
std::string Row(const RunCase& run, std::int32_t generation, const OceanWorld& world)
{
    const SimParams& p = run.params;
    const PopulationCount count = CountPopulation(world);
    std::string row = "0," + std::to_string(run.seed);
    // The order is that of the header's columns from fish_pop to height. For seed 7 and default
    // parameters the row begins 0,7,150,5,90,10,10,100,100 before the generation and the two
    // counts.
    for (const std::int32_t value : {p.FishBeginPop, p.FishGestation, p.SharksBeginPop, p.SharksGestation,
                                     p.SharksStomachSize, p.Width, p.Height}) {
        row += "," + std::to_string(value);
    }
    return row + "," + std::to_string(generation) + "," + std::to_string(count.fish) + "," +
           std::to_string(count.sharks);
}

// The non-empty cells of the world, as the fields of each dump line.
std::vector<std::string> CellsOf(const OceanWorld& world)
{
    std::vector<std::string> cells;
    // The lines are later compared in order as well as in content, so x must stay the outer loop
    // and y the inner one.
    for (int x = 0; x < world.Width(); ++x) {
        for (int y = 0; y < world.Height(); ++y) {
            const Cell c = world.grids.Current(x, y);
            // A cell is left out only when its three fields are all zero. One of kind 0 with a
            // timer or stomach value left over is still listed, so such a remainder in the dump is
            // compared too.
            if (c.kind == 0 && c.breedTimer == 0 && c.stomach == 0) continue;
            std::ostringstream line;
            line << x << ' ' << y << ' ' << c.kind << ' ' << c.breedTimer << ' ' << c.stomach;
            cells.push_back(line.str());
        }
    }
    return cells;
}

// Written as a subtraction because 2147483648 is too large for a 32-bit int literal, and the minus
// sign would apply only after the literal was read.
constexpr std::int32_t Min32 = -2147483647 - 1;
constexpr std::int32_t Max32 = 2147483647;

// Holds no state. It ties the test body to the list of cases below.
class RunMatchesTheSimulation : public ::testing::TestWithParam<RunCase> {};

// Every row and the dump against a world driven through the simulation's
// own commands, so that a wrong order of fills, an extra or a missing step,
// or a parameter that never reaches the world shows up.
TEST_P(RunMatchesTheSimulation, RowsAndDump)
{
    const RunCase& run = GetParam();
    const ScratchFolder folder;
    auto args = ArgsFor(run);
    args.insert(args.end(), {"--dump", folder / "ocean.txt"});
    const auto outcome = RunWith(args);
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_EQ(outcome.err, "");

    auto world = std::make_unique<OceanWorld>();
    // The parameters are set before the ocean is initialised and filled, so that the start of this
    // world already follows the case's values.
    world->params = run.params;
    InitializeOcean(*world, run.seed);
    PutInFish(*world);
    PutInSharks(*world);
    // The row for generation 0 is taken after both fills and before the first step. A run of 0
    // generations therefore still expects two lines, and one of 50 expects 52.
    std::vector<std::string> rows{
        "run,seed,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,generation,"
        "fish,"
        "sharks",
        Row(run, 0, *world)};
    // Each row is counted after its step, so row n shows the world after n steps. When the loop
    // ends, the world is in the state that the dump must hold.
    for (std::int32_t generation = 1; generation <= run.generations; ++generation) {
        StepGeneration(*world);
        rows.push_back(Row(run, generation, *world));
    }
    EXPECT_EQ(Lines(outcome.out), rows);
    EXPECT_EQ(Lines(ReadFile(folder / "ocean.txt")), CellsOf(*world));
}

// Beside the defaults and a run without steps, the cases take parameters to the edges: the largest
// 32-bit seed, negative and zero values, no fish at all, and the smallest and largest 32-bit
// integers. The last argument names each instance after its case, as in
// Runner/RunMatchesTheSimulation.RowsAndDump/Defaults.
INSTANTIATE_TEST_SUITE_P(
    Runner, RunMatchesTheSimulation,
    ::testing::Values(RunCase{"Defaults", 7, {}, 50}, RunCase{"NoGenerations", 0, {}, 0},
                      RunCase{"NegativeAgesAndStomach",
                              4294967295u,
                              {.FishBeginPop = 3000,
                               .FishGestation = -4,
                               .SharksBeginPop = 500,
                               .SharksGestation = 0,
                               .SharksStomachSize = -7},
                              20},
                      RunCase{"SharksOnly", 123, {.FishBeginPop = 0, .SharksBeginPop = 200}, 15},
                      RunCase{"ExtremeParameters",
                              99,
                              {.FishBeginPop = Min32,
                               .FishGestation = Max32,
                               .SharksBeginPop = 40,
                               .SharksGestation = Min32,
                               .SharksStomachSize = Max32},
                              10}),
    [](const ::testing::TestParamInfo<RunCase>& tested) { return std::string(tested.param.name); });

TEST(Runner, OneSeedGivesIdenticalBytes)
{
    const ScratchFolder folder;
    std::vector<std::string> outputs;
    for (const char* name : {"a", "b"}) {
        const std::string csv = folder / (std::string(name) + ".csv");
        const std::string dump = folder / (std::string(name) + ".txt");
        const auto outcome = RunWith({"--seed", "2024", "--generations", "60", "--csv", csv, "--dump", dump});
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        EXPECT_EQ(outcome.out, "") << "the CSV went to its file";
        // Each pass adds its CSV and then its dump, so 0 and 2 are the two CSVs and 1 and 3 the
        // two dumps.
        outputs.push_back(ReadFile(csv));
        outputs.push_back(ReadFile(dump));
    }
    EXPECT_EQ(outputs[0], outputs[2]);
    EXPECT_EQ(outputs[1], outputs[3]);
    // Two empty dumps would be equal as well, so the comparison above needs this to mean
    // something.
    EXPECT_FALSE(outputs[1].empty());
}

TEST(Runner, SeedsMakeDifferentRuns)
{
    const auto one = RunWith({"--seed", "1", "--generations", "5"});
    const auto two = RunWith({"--seed", "2", "--generations", "5"});
    EXPECT_NE(one.out, two.out);
}

TEST(Runner, ClockSeedIsAnnouncedAndRepeatsTheRun)
{
    const auto first = RunWith({"--generations", "8"});
    ASSERT_EQ(first.status, ExitDone);
    const auto lines = Lines(first.err);
    ASSERT_EQ(lines.size(), 1u) << first.err;
    ASSERT_EQ(lines[0].rfind("seed ", 0), 0u) << lines[0];
    // The prefix with its space is five characters long, so "seed 123" gives "123". Passing that
    // text back as the option must repeat the rows exactly, the seed column included.
    const std::string seed = lines[0].substr(5);
    const auto repeat = RunWith({"--seed", seed, "--generations", "8"});
    EXPECT_EQ(repeat.out, first.out);
    EXPECT_EQ(repeat.err, "") << "a given seed is not announced";
}

// Where the two streams and the rows go, and whether progress must then appear.
struct ProgressCase {
    bool outIsTerminal;
    bool errIsTerminal;
    bool csvToFile;
    bool showsProgress;
};

TEST(Runner, ProgressOnlyOnATerminalThatTheRowsDoNotAlreadyFill)
{
    // Progress needs standard error to be a terminal, and is held back when standard output is a
    // terminal that receives the rows. With both as terminals, sending the CSV to a file brings it
    // back.
    const ProgressCase cases[] = {
        {false, false, false, false}, {false, false, true, false}, {true, false, true, false},
        {false, true, false, true},   {false, true, true, true},   {true, true, true, true},
        {true, true, false, false},
    };
    const ScratchFolder folder;
    for (const auto& [outIsTerminal, errIsTerminal, csvToFile, showsProgress] : cases) {
        SCOPED_TRACE(::testing::Message() << "out tty " << outIsTerminal << ", err tty " << errIsTerminal
                                          << ", csv to file " << csvToFile);
        // The seed is given so that no seed line reaches standard error, which would spoil the
        // check for cases without progress.
        std::vector<std::string> args{"--seed", "4", "--generations", "30"};
        if (csvToFile) args.insert(args.end(), {"--csv", folder / "rows.csv"});
        const auto outcome = RunWith(args, outIsTerminal, errIsTerminal);
        EXPECT_EQ(outcome.status, ExitDone);
        // Both sides are truth values, so the case fails when progress is missing and also when it
        // appears unasked. The text looked for is that of the last generation.
        EXPECT_EQ(outcome.err.find("generation 30 of 30") != std::string::npos, showsProgress) << outcome.err;
        if (!showsProgress) {
            EXPECT_EQ(outcome.err, "");
        }
    }
}

// An output option and a path that it cannot open.
struct PathCase {
    std::string option;
    std::string path;
};

TEST(Runner, UnwritablePathStopsBeforeTheRun)
{
    const ScratchFolder folder;
    const std::string dumpAfter = folder / "dump.txt";
    const PathCase cases[] = {
        {"--csv", folder / ""},
        {"--csv", "/nonexistent/dir/x.csv"},
        {"--csv", ""},
        {"--dump", folder / ""},
        {"--dump", "/nonexistent/dir/x.txt"},
        {"--dump", folder / "no/such/folder/x.txt"},
        {"--svg", folder / ""},
        {"--svg", "/nonexistent/dir/x.svg"},
        {"--png", folder / ""},
        {"--png", "/nonexistent/dir/x.png"},
    };
    for (const auto& [option, path] : cases) {
        SCOPED_TRACE(option + " " + path);
        // The default number of generations is left in place, since the run must stop before the
        // first of them.
        const auto outcome = RunWith({"--seed", "1", option, path});
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.out, "") << "no row may be written";
        const auto lines = Lines(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        // The message quotes the path as it was given, so that the user can tell which of several
        // outputs was refused.
        EXPECT_NE(lines[0].find("cannot open '" + path + "' for writing"), std::string::npos) << lines[0];
    }
}

TEST(Runner, FailingStandardOutputFailsTheRun)
{
    for (const char* runs : {"1", "40"}) {
        // The header line is 107 characters long, so 30 falls inside it and 500 among the rows,
        // while 0 leaves no space even for the first character. At 200 generations, a single run
        // writes far more than 500.
        for (const std::size_t room : {0, 30, 500}) {
            SCOPED_TRACE(::testing::Message() << runs << " runs, room " << room);
            FillingBuffer buffer(room);
            std::ostream out(&buffer);
            std::ostringstream err;
            // The views point at string literals, which live as long as the program, so no owner
            // is needed for the words.
            const std::vector<std::string_view> args{"--seed", "1", "--generations", "200", "--runs", runs};
            EXPECT_EQ(RunMain(args, Console{out, err}), ExitWriteFailed);
            EXPECT_NE(err.str().find("could not write the CSV to standard output"), std::string::npos)
                << err.str();
        }
    }
}

// Words that carry the hostile bytes, and the text that must stand for them in the message.
struct EchoCase {
    const char* name;
    std::vector<std::string> args;
    bool stopped;        // the run is asked to stop before it starts
    std::string echoed;  // how the hostile word shows in the message
};

// Words from the command line or a file, echoed in a message, carry a
// newline and a terminal's escape sequence: the message stays one line of
// printable bytes, with each such byte written as \xHH.
TEST(Runner, EchoedBytesAreEscaped)
{
    const ScratchFolder folder;
    // An escape byte, three printable characters and a newline. Only the first and last need
    // escaping, so the shown form keeps [2J as it is and has \x1b and \x0a around it, spelled out
    // with real backslashes.
    const std::string hostile = "\x1b[2J\n";
    const std::string shown = "\\x1b[2J\\x0a";
    const std::string state = folder / "state.txt";
    // The newline ends the line, so only the escape sequence is in the word.
    WriteFile(state, "planet-pelik-state 1" + hostile + "seed 1\n");
    // The last case has a second rule to keep: its message offers a command to continue with, so
    // the path is written in the shell's $'...' form, in which \x1b and \x0a turn back into the
    // original bytes.
    const EchoCase cases[] = {
        {"option value", {"--generations", "5" + hostile}, false, "'5" + shown + "'"},
        {"unknown option", {"--x" + hostile, "1"}, false, "'--x" + shown + "'"},
        {"output path",
         {"--csv", folder / ("gone" + hostile + "/rows.csv")},
         false,
         "gone" + shown + "/rows.csv'"},
        {"start file path", {"--load-state", folder / ("gone" + hostile)}, false, "gone" + shown + "'"},
        {"word in a start file", {"--load-state", state}, false, "state version 1\\x1b[2J is not"},
        {"continuation of a stopped batch",
         {"--runs", "3", "--csv", folder / ("rows" + hostile + ".csv")},
         true,
         "--csv $'" + folder / ("rows" + shown + ".csv' --resume")},
    };
    for (const auto& [name, args, stopped, echoed] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> line{"--seed", "1"};
        line.insert(line.end(), args.begin(), args.end());
        // The flag holds the number of the signal that asked for the stop, or 0 for none. Setting
        // it beforehand gives a stopped batch without sending a real signal.
        const std::atomic<int> stop{stopped ? SIGTERM : 0};
        std::ostringstream out;
        const auto outcome = RunOn(line, out, ConsoleSetup{-1, &stop});
        EXPECT_NE(outcome.status, ExitDone);
        ASSERT_FALSE(outcome.err.empty());
        // The message without its final newline, which is checked on its own. The assertion above
        // must come first, because on an empty message the size minus one would wrap around.
        const std::string_view body(outcome.err.data(), outcome.err.size() - 1);
        EXPECT_EQ(outcome.err.back(), '\n');
        // The range is space to tilde. Bytes from 0x80 up fail it whether char is signed or not:
        // as negative numbers they are below 0x20, and as positive ones they are above 0x7e.
        EXPECT_TRUE(std::ranges::all_of(body, [](char c) { return c >= 0x20 && c < 0x7f; })) << outcome.err;
        EXPECT_NE(outcome.err.find(echoed), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace pelik::runner
