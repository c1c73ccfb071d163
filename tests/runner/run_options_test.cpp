#include "runner/run_options.h"

#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using testing::Lines;
using testing::RunWith;

ParsedOptions Parse(const std::vector<std::string>& args)
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ParseOptions(views);
}

struct GoodLine {
    std::vector<std::string> args;
    RunOptions expected;
};

TEST(RunOptions, GoodCommandLinesGiveTheirOptions)
{
    const GoodLine cases[] = {
        {{}, {}},
        {{"--seed", "0"}, {.seed = 0u}},
        {{"--seed", "4294967295", "--generations", "0"}, {.seed = 4294967295u, .generations = 0}},
        {{"--generations", "2147483647"}, {.generations = 2147483647}},
        {{"--fish-pop", "-2147483648", "--fish-gestation", "2147483647", "--shark-pop", "-1",
          "--shark-gestation", "0", "--stomach-size", "-7"},
         {.params = {.FishBeginPop = -2147483647 - 1,
                     .FishGestation = 2147483647,
                     .SharksBeginPop = -1,
                     .SharksGestation = 0,
                     .SharksStomachSize = -7}}},
        {{"--seed", "1", "--seed", "2"}, {.seed = 2u}},
        {{"--csv", "rows.csv", "--dump", "-"}, {.csvPath = "rows.csv", .dumpPath = "-"}},
        {{"--csv", "-", "--dump", "ocean.txt"}, {.dumpPath = "ocean.txt"}},
        {{"--runs", "64", "--jobs", "2"}, {.runs = 64, .jobs = 2}},
        {{"--runs", "2147483647", "--jobs", "1", "--svg", "plot.svg"},
         {.runs = 2147483647, .jobs = 1, .svgPath = "plot.svg"}},
        {{"--png", "ocean.png", "--dump", "ocean.txt", "--runs", "1"},
         {.dumpPath = "ocean.txt", .pngPath = "ocean.png"}},
        {{"--runs", "3", "--dump", "x", "--help"}, {.dumpPath = "x", .runs = 3, .help = true}},
        {{"--help"}, {.help = true}},
        {{"--seed", "3", "--help", "--bogus"}, {.seed = 3u, .help = true}},
        {{"--runs", "2", "--png", "x", "--version", "--bogus"}, {.runs = 2, .pngPath = "x", .version = true}},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ParsedOptions parsed = Parse(args);
        ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
        EXPECT_EQ(parsed.options->seed, expected.seed);
        EXPECT_EQ(parsed.options->generations, expected.generations);
        EXPECT_EQ(parsed.options->params, expected.params);
        EXPECT_EQ(parsed.options->csvPath, expected.csvPath);
        EXPECT_EQ(parsed.options->dumpPath, expected.dumpPath);
        EXPECT_EQ(parsed.options->runs, expected.runs);
        EXPECT_EQ(parsed.options->jobs, expected.jobs);
        EXPECT_EQ(parsed.options->svgPath, expected.svgPath);
        EXPECT_EQ(parsed.options->pngPath, expected.pngPath);
        EXPECT_EQ(parsed.options->help, expected.help);
        EXPECT_EQ(parsed.options->version, expected.version);
    }
}

struct BadLine {
    std::vector<std::string> args;
    std::vector<std::string> named;  // each must appear in the message
};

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
    {{"--png"}, {"--png", "needs a value"}},
    {{"--runs", "2", "--dump", "ocean.txt"}, {"--dump", "--runs 2"}},
    {{"--png", "ocean.png", "--runs", "5"}, {"--png", "--runs 5"}},
    {{"--dump", "-", "--png", "o.png", "--runs", "9"}, {"--dump", "--runs 9"}},
};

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
        const auto outcome = RunWith(args);
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.out, "") << "nothing may run";
        const auto lines = Lines(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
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
    for (const char* option :
         {"--seed S", "--generations N", "--fish-pop N", "--fish-gestation N", "--shark-pop N",
          "--shark-gestation N", "--stomach-size N", "--runs K", "--jobs J", "--csv PATH", "--dump PATH",
          "--svg PATH", "--png PATH", "--help", "--version"}) {
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
    }
}

TEST(RunOptions, VersionPrintsTheProgramAndItsVersionAndRunsNothing)
{
    const auto outcome = RunWith({"--runs", "3", "--version"});
    EXPECT_EQ(outcome.status, ExitDone);
    EXPECT_EQ(outcome.out, "planet-pelik-sim " PELIK_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
}

}  // namespace
}  // namespace pelik::runner
