/*
 * Checks how a command line becomes a RunOptions value or a one-line refusal. One table pairs
 * accepted lines with the options they must yield. Another pairs refused lines with fragments of
 * their message and is walked twice: first against the parser alone, then through the whole
 * program, where exit status and output count too. The sweep test covers lists, ranges and the
 * size of the resulting batch. The last two tests check that help and version print their text in
 * place of a simulation.
 */
#include "runner/run_options.h"
#include "runner/usage_text.h"

#include "tests/runner/runner_test_support.h"
#include "version/version.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::Lines;
using testing::RunWith;

ParsedOptions Parse(const std::vector<std::string>& args)
{
    // The views borrow the caller's strings, so args has to stay alive until ParseOptions returns.
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ParseOptions(views);
}

// One accepted command line and what it must give. Fields left out of a row keep their defaults,
// so a row states only what its options change, and the test still compares the rest.
struct GoodLine {
    std::vector<std::string> args;
    RunOptions expected;
    SimParams params{};
    // The experiment's settings, which the designated options cannot name.
    std::int32_t generations = Recording{}.generations;
    // Rows are filled by position, so one that sets runs must write out params and generations
    // before it. That is why such rows carry {} and 100: without --generations, the 100 has to
    // equal the default generation count.
    std::int32_t runs = SweepPlan{}.repetitions;
};

TEST(RunOptions, GoodCommandLinesGiveTheirOptions)
{
    // A repeated option keeps its last value, so --seed 1 --seed 2 gives 2. A --csv of "-" gives
    // the same csvPath as no --csv at all. Parsing ends at --help or --version: a later --bogus is
    // accepted, and --runs 3 with --dump passes although that pair is refused otherwise. The
    // smallest integer is written -2147483647 - 1 because 2147483648 on its own does not fit a
    // 32-bit int.
    const GoodLine cases[] = {
        {{}, {}},
        {{"--seed", "0"}, {.seed = 0u}},
        {{"--seed", "4294967295", "--generations", "0"}, {.seed = 4294967295u}, {}, 0},
        {{"--generations", "2147483647"}, {}, {}, 2147483647},
        {{"--fish-pop", "-2147483648", "--fish-gestation", "2147483647", "--shark-pop", "-1",
          "--shark-gestation", "0", "--stomach-size", "-7"},
         {},
         {.FishBeginPop = -2147483647 - 1,
          .FishGestation = 2147483647,
          .SharksBeginPop = -1,
          .SharksGestation = 0,
          .SharksStomachSize = -7}},
        {{"--seed", "1", "--seed", "2"}, {.seed = 2u}},
        {{"--csv", "rows.csv", "--dump", "-"}, {.csvPath = "rows.csv", .dumpPath = "-"}},
        {{"--csv", "-", "--dump", "ocean.txt"}, {.dumpPath = "ocean.txt"}},
        {{"--runs", "64", "--jobs", "2"}, {.threads = 2}, {}, 100, 64},
        {{"--runs", "2147483647", "--jobs", "1", "--svg", "plot.svg", "--phase-svg", "phase.svg"},
         {.threads = 1, .svgPath = "plot.svg", .phaseSvgPath = "phase.svg"},
         {},
         100,
         2147483647},
        {{"--png", "ocean.png", "--dump", "ocean.txt", "--runs", "1"},
         {.dumpPath = "ocean.txt", .pngPath = "ocean.png"}},
        {{"--runs", "3", "--dump", "x", "--help"}, {.dumpPath = "x", .help = true}, {}, 100, 3},
        {{"--help"}, {.help = true}},
        {{"--seed", "3", "--help", "--bogus"}, {.seed = 3u, .help = true}},
        {{"--runs", "2", "--png", "x", "--version", "--bogus"},
         {.pngPath = "x", .version = true},
         {},
         100,
         2},
    };
    for (const auto& [args, expected, params, generations, runs] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ParsedOptions parsed = Parse(args);
        // An assertion and not an expectation, since the lines below dereference the options. A
        // failure here ends the test, so later rows are not tried.
        ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
        EXPECT_EQ(parsed.options->seed, expected.seed);
        // Generations and runs come from the row's own fields; those inside expected stay at their
        // defaults and are not compared.
        EXPECT_EQ(parsed.options->recording.generations, generations);
        EXPECT_EQ(parsed.options->Params(), params);
        EXPECT_EQ(parsed.options->csvPath, expected.csvPath);
        EXPECT_EQ(parsed.options->dumpPath, expected.dumpPath);
        EXPECT_EQ(parsed.options->runs, runs);
        EXPECT_EQ(parsed.options->threads, expected.threads);
        EXPECT_EQ(parsed.options->svgPath, expected.svgPath);
        EXPECT_EQ(parsed.options->phaseSvgPath, expected.phaseSvgPath);
        EXPECT_EQ(parsed.options->pngPath, expected.pngPath);
        EXPECT_EQ(parsed.options->help, expected.help);
        EXPECT_EQ(parsed.options->version, expected.version);
    }
}

struct BadLine {
    std::vector<std::string> args;
    std::vector<std::string> named;  // each must appear in the message
};

// Runs are numbered from 0, so --runs 5 ends at run 4 and --first-run 5 is one too far. --png with
// --runs 3 is refused even when --first-run 2 leaves a single run to do. Each range 0:1:999999
// holds 1,000,000 values, and the two multiply to 10^12 points, past the 2147483647 limit. An
// unknown option before --help is still an error, because arguments are taken in order.
const BadLine BadLines[] = {
    {{"--bogus"}, {"unknown option", "'--bogus'"}},
    {{"ocean.txt"}, {"unknown option", "'ocean.txt'"}},
    {{"--seed=3"}, {"unknown option", "'--seed=3'"}},
    {{"--bogus", "--help"}, {"unknown option", "'--bogus'"}},
    {{"--seed"}, {"--seed", "needs a value"}},
    {{"--generations", "5", "--dump"}, {"--dump", "needs a value"}},
    {{"--csv"}, {"--csv", "needs a value"}},
    {{"--seed", "-1"}, {"--seed", "0..4294967295", "'-1'"}},
    {{"--seed", "4294967296"}, {"--seed", "0..4294967295", "'4294967296'"}},
    {{"--seed", "seven"}, {"--seed", "'seven'"}},
    {{"--generations", "-1"}, {"--generations", "negative", "'-1'"}},
    {{"--generations", "2147483648"}, {"--generations", "32-bit integer", "'2147483648'"}},
    {{"--fish-pop", "2147483648"}, {"--fish-pop", "32-bit integer", "'2147483648'"}},
    {{"--fish-gestation", "-2147483649"}, {"--fish-gestation", "32-bit integer", "'-2147483649'"}},
    {{"--shark-pop", "1.5"}, {"--shark-pop", "32-bit integer", "'1.5'"}},
    {{"--shark-gestation", ""}, {"--shark-gestation", "32-bit integer", "''"}},
    {{"--stomach-size", "+3"}, {"--stomach-size", "32-bit integer", "'+3'"}},
    {{"--seed", "1", "--fish-pop", "12x"}, {"--fish-pop", "'12x'"}},
    {{"--runs", "0"}, {"--runs", "at least 1", "'0'"}},
    {{"--runs", "-4"}, {"--runs", "at least 1", "'-4'"}},
    {{"--runs", "2147483648"}, {"--runs", "32-bit integer"}},
    {{"--jobs", "0"}, {"--jobs", "at least 1", "'0'"}},
    {{"--jobs", "two"}, {"--jobs", "'two'"}},
    {{"--svg"}, {"--svg", "needs a value"}},
    {{"--phase-svg"}, {"--phase-svg", "needs a value"}},
    {{"--png"}, {"--png", "needs a value"}},
    {{"--runs", "2", "--dump", "ocean.txt"}, {"--dump", "--runs 2"}},
    {{"--png", "ocean.png", "--runs", "5"}, {"--png", "--runs 5"}},
    {{"--dump", "-", "--png", "o.png", "--runs", "9"}, {"--dump", "--runs 9"}},
    {{"--fish-gestation", "1:0:5"}, {"--fish-gestation", "step", "'1:0:5'"}},
    {{"--stomach-size", "4,x"}, {"--stomach-size", "'x'"}},
    {{"--every", "0"}, {"--every", "at least 1"}},
    {{"--stop-when", "sometimes"}, {"--stop-when", "fish-extinct", "'sometimes'"}},
    {{"--first-run", "-1"}, {"--first-run", "negative"}},
    {{"--first-run", "5", "--runs", "5"}, {"--first-run 5", "past the last run, 4"}},
    {{"--first-run", "1"}, {"--first-run 1", "past the last run, 0"}},
    {{"--fish-pop", "1,2", "--dump", "x"}, {"--dump", "a sweep of 2 points"}},
    {{"--save-state", "s", "--runs", "2"}, {"--save-state", "--runs 2"}},
    {{"--png", "p", "--runs", "3", "--first-run", "2"}, {"--png", "--runs 3"}},
    {{"--fish-pop", "0:1:999999", "--shark-pop", "0:1:999999"}, {"more than 2147483647 runs"}},
};

// Every parameter takes lists and ranges; the batch is their product.
TEST(RunOptions, SweepsAndRecordingOptionsGiveTheirPlan)
{
    const ParsedOptions parsed =
        Parse({"--fish-gestation", "3,6", "--stomach-size", "5:5:15", "--shark-pop", "80", "--runs", "4",
               "--every", "10", "--stop-when", "either-extinct", "--first-run", "7", "--summary", "s.csv",
               "--load-state", "drawn.txt"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const RunOptions& options = *parsed.options;
    // The index is the parameter's place in Parameters: 0 is fish_pop, 1 fish_gestation, 2
    // shark_pop, 4 stomach_size.
    EXPECT_EQ(options.values[1], (std::vector<std::int32_t>{3, 6}));
    // A range reads first:step:last with the last value included, so 5:5:15 gives 5, 10 and 15.
    EXPECT_EQ(options.values[4], (std::vector<std::int32_t>{5, 10, 15}));
    EXPECT_EQ(options.values[2], (std::vector<std::int32_t>{80}));
    // A parameter not on the command line still holds a list of one, its default, so it multiplies
    // the batch by 1.
    EXPECT_EQ(options.values[0], (std::vector<std::int32_t>{150}));
    // Tells typed parameters from defaulted ones, which the value lists alone cannot do.
    EXPECT_EQ(options.given,
              (std::array<bool, Parameters.size()>{false, true, true, false, true, false, false}));
    // 2 gestations x 3 stomach sizes x 1 shark population x 4 repetitions make 24. The count is of
    // the whole batch: --first-run 7 does not shorten it.
    EXPECT_EQ(options.Plan(0).RunCount(), 24);
    EXPECT_FALSE(options.IsSingleRun());
    EXPECT_EQ(options.recording.every, 10);
    EXPECT_EQ(options.recording.stop, StopWhen::EitherExtinct);
    EXPECT_EQ(options.firstRun, 7);
    EXPECT_EQ(options.summaryPath, "s.csv");
    EXPECT_EQ(options.loadStatePath, "drawn.txt");
    // The fourth spelling, either-extinct, is covered above; here it is enough that the word is
    // accepted.
    for (const char* stop : {"never", "fish-extinct", "sharks-extinct"}) {
        EXPECT_TRUE(Parse({"--stop-when", stop}).options) << stop;
    }
}

TEST(RunOptions, BadCommandLinesNameTheirProblem)
{
    for (const auto& [args, named] : BadLines) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ParsedOptions parsed = Parse(args);
        EXPECT_FALSE(parsed.options.has_value());
        for (const auto& fragment : named)
            EXPECT_NE(parsed.error.find(fragment), std::string::npos) << parsed.error;
    }
}

TEST(RunOptions, BadCommandLinesExitWithStatusTwoAndOneLine)
{
    for (const auto& [args, named] : BadLines) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // Runs the whole program, so a row that slipped through would start simulating and could
        // write the files it names.
        const auto outcome = RunWith(args);
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.out, "") << "nothing may run";
        const auto lines = Lines(outcome.err);
        // Must stop the test on failure, as lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(lines[0].rfind("planet-pelik-sim: ", 0), 0u) << lines[0];
        for (const auto& fragment : named) {
            EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0];
        }
    }
}

TEST(RunOptions, HelpPrintsTheUsageOfEveryOptionAndRunsNothing)
{
    const auto outcome = RunWith({"--seed", "5", "--help"});
    EXPECT_EQ(outcome.status, ExitDone);
    EXPECT_EQ(outcome.out, UsageText());
    EXPECT_EQ(outcome.err, "");
    // The comparison with UsageText() would hold even if that text lacked an option, so these are
    // looked up by name.
    for (const char* option :
         {"--seed S", "--generations N", "--fish-pop N", "--fish-gestation N", "--shark-pop N",
          "--shark-gestation N", "--stomach-size N", "--runs K", "--jobs J", "--csv PATH", "--dump PATH",
          "--svg PATH", "--phase-svg PATH", "--png PATH", "--help", "--version"}) {
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
    }
}

TEST(RunOptions, VersionPrintsTheProgramAndItsVersionAndRunsNothing)
{
    const auto outcome = RunWith({"--runs", "3", "--version"});
    EXPECT_EQ(outcome.status, ExitDone);
    // PELIK_VERSION has to be a string literal macro, as it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(outcome.out, "planet-pelik-sim " PELIK_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
}

}  // namespace
}  // namespace pelik::runner
