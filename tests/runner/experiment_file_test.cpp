/*
 * Exercises the experiment file in both directions: its keys turned into options, and the options
 * of a command written back as such a file. Questions about parsed values go straight to
 * ParseOptions and compare the fields; questions about exit status, messages and files on disk run
 * the whole program through RunWith. The tests work in a ScratchFolder, so a listing of it shows
 * what a command wrote or left alone. One test closes the circle by feeding the file written by a
 * first command to a second and comparing their rows byte for byte.
 */
#include "runner/run_options.h"

#include "tests/runner/runner_test_support.h"
#include "text/quoted.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using testing::Lines;
using testing::Listing;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// The header line every written file starts with.
const std::string Header = "# planet-pelik-sim --experiment FILE runs this experiment again.\n";

ParsedOptions Parse(const std::vector<std::string>& args)
{
    // The views borrow the characters of args, so args must outlive the call. A braced list at the
    // call site does: the temporary vector lives to the end of the full expression.
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ParseOptions(views);
}

// One file text with the options expected from it. The last three fields start from the expected
// defaults, so a case names just what it changes: "runs = 3" with --runs 2 stops after the 2 and
// still checks that generations and stop are untouched.
struct FileCase {
    std::string text;
    std::vector<std::string> args;  // besides --experiment FILE, which comes first
    experiment::ParameterValues values;
    std::int32_t runs = 1;
    std::int32_t generations = Recording{}.generations;
    StopWhen stop = StopWhen::Never;
};

// Each key is an option; the command line wins over the file wherever it
// stands.
TEST(ExperimentFile, KeysGiveTheOptionsAndTheCommandLineOverridesThem)
{
    // Seven value lists, compared by position. The cases show the places of the keys used here:
    // fish-pop 0, fish-gestation 1, shark-pop 2, shark-gestation 3, stomach-size 4. A change of
    // that order breaks the expectations below.
    const auto defaults = DefaultParameterValues();
    // A range includes its end when the step lands on it: from 2 to 8 by 3 gives 2, 5, 8. Without
    // a step it counts by one, so 4 to 6 gives 4, 5, 6. A range inside a list unfolds in place:
    // [1, 10 down to 0 by -5, 3] becomes 1, 10, 5, 0, 3. The [fish-pop] table is TOML's long form
    // of the inline { from, to } and must mean the same.
    const FileCase cases[] = {
        {"", {}, defaults},
        {"runs = 3\ngenerations = 7\n", {}, defaults, 3, 7},
        {"runs = 3\n", {"--runs", "2"}, defaults, 2},
        {"fish-pop = 40\nshark-gestation = [1, 2]\nstomach-size = { from = 2, to = 8, step = 3 }\n",
         {},
         {{{40}, defaults[1], defaults[2], {1, 2}, {2, 5, 8}, defaults[5], defaults[6]}}},
        {"fish-gestation = { from = 4, to = 6 }\nshark-pop = [1, { from = 10, to = 0, step = -5 }, 3]\n",
         {"--fish-pop", "9,8"},
         {{{9, 8}, {4, 5, 6}, {1, 10, 5, 0, 3}, defaults[3], defaults[4], defaults[5], defaults[6]}}},
        {"[fish-pop]\nfrom = 1\nto = 2\n",
         {},
         {{{1, 2}, defaults[1], defaults[2], defaults[3], defaults[4], defaults[5], defaults[6]}}},
        {"stop-when = \"fish-extinct\"\ngenerations = 0\n",
         {"--stop-when", "either-extinct"},
         defaults,
         1,
         0,
         StopWhen::EitherExtinct},
    };
    const ScratchFolder folder;
    for (const FileCase& sample : cases) {
        SCOPED_TRACE(sample.text);
        WriteFile(folder / "e.toml", sample.text);
        std::vector<std::string> args = sample.args;
        // The file goes last on the command line, so an option cannot win merely by standing
        // later. With "runs = 3" the words are --runs 2 --experiment FILE, and 2 is still
        // expected.
        args.insert(args.end(), {"--experiment", folder / "e.toml"});
        const ParsedOptions parsed = Parse(args);
        // Must be an ASSERT: the lines below reach through parsed.options, which is empty after a
        // refusal.
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->values, sample.values);
        EXPECT_EQ(parsed.options->runs, sample.runs);
        EXPECT_EQ(parsed.options->recording.generations, sample.generations);
        EXPECT_EQ(parsed.options->recording.stop, sample.stop);
    }
}

// A path in the file is read from the file's folder; "-" and absolute
// paths stay as they are.
TEST(ExperimentFile, PathsAreRelativeToTheFilesFolder)
{
    const ScratchFolder folder;
    std::filesystem::create_directories(folder / "sub");
    // The / binds tighter than the +, so the scratch folder's path to s.csv is built first and
    // then pasted into the TOML text. That makes summary the absolute path of this case, beside a
    // plain name, "-" and a path that climbs out of the folder.
    WriteFile(folder / "sub/e.toml", "csv = \"rows.csv\"\nsummary = \"" + folder / "s.csv" +
                                         "\"\ndump = \"-\"\nload-state = \"../drawn.txt\"\n");
    const ParsedOptions parsed = Parse({"--experiment", folder / "sub/e.toml"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->csvPath, folder / "sub/rows.csv");
    EXPECT_EQ(parsed.options->summaryPath, folder / "s.csv");
    EXPECT_EQ(parsed.options->dumpPath, "-");
    // The folder is put in front and the ".." is kept, not folded away. Nothing creates drawn.txt,
    // so parsing must not depend on the state file being there.
    EXPECT_EQ(parsed.options->loadStatePath, folder / "sub/../drawn.txt");

    // The same rule seen through a real run: the rows must land beside the file, whatever the
    // current folder is.
    WriteFile(folder / "sub/run.toml", "csv = \"rows.csv\"\ngenerations = 3\n");
    const auto outcome = RunWith({"--seed", "1", "--experiment", folder / "sub/run.toml"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    // The header and generations 0 to 3 make five lines.
    EXPECT_EQ(Lines(ReadFile(folder / "sub/rows.csv")).size(), 5u);
}

struct BadFile {
    std::string text;
    std::string message;  // after "experiment 'FILE', "
};

// One line naming the file, the line and the key; the option's own check
// says what is wrong with a value.
TEST(ExperimentFile, BadFilesAreRefusedWithTheirLineAndKeyAndWriteNothing)
{
    const BadFile cases[] = {
        {"runs = \n", "line 1: Error while parsing key-value pair: expected value, saw '\\n'"},
        {"runs = 2\nruns = 3\n",
         "line 2: Error while parsing key-value pair: cannot redefine existing integer 'runs'"},
        {"# a comment\n\nfish-pops = 3\n", "line 3: unknown key 'fish-pops'"},
        {"help = true\n", "line 1: unknown key 'help'"},
        {"runs = 0\n", "line 1: runs must be at least 1, got '0'"},
        {"runs = \"4\"\n", "line 1: runs takes an integer, got a string"},
        {"seed = 4294967296\nbogus = 1\n",
         "line 1: seed needs an integer in 0..4294967295, got '4294967296'"},
        {"generations = -1\n", "line 1: generations must not be negative, got '-1'"},
        {"every = 1.5\n", "line 1: every takes an integer, got a floating-point number"},
        {"fish-pop = 2147483648\n", "line 1: fish-pop: expected a 32-bit integer, got '2147483648'"},
        {"fish-pop = []\n", "line 1: fish-pop: an empty list has no values"},
        {"fish-pop = \"3\"\n",
         "line 1: fish-pop takes an integer, a list or a range { from, to, step }, got a string"},
        {"shark-pop = [1,\n  true]\n", "line 2: shark-pop lists integers and ranges, got a boolean"},
        {"stomach-size = { from = 1, to = 5, by = 2 }\n",
         "line 1: stomach-size: a range takes from, to and step, not 'by'"},
        {"stomach-size = { from = 1 }\n", "line 1: stomach-size: a range needs from and to"},
        {"stomach-size = { from = 1, to = \"5\" }\n",
         "line 1: stomach-size's to takes an integer, got a string"},
        {"stomach-size = { from = 5, to = 1 }\n",
         "line 1: stomach-size: the step of '5:1:1' must lead from FIRST towards LAST"},
        {"stop-when = \"sometimes\"\n",
         "line 1: stop-when takes never, fish-extinct, sharks-extinct or either-extinct, got 'sometimes'"},
        {"stop-when = 1\n", "line 1: stop-when takes a string, got an integer"},
        {"csv = 5\n", "line 1: csv takes a string, got an integer"},
        {"experiment = \"other.toml\"\n", "line 1: experiment is given on the command line only"},
        {"write-experiment = \"w.toml\"\n", "line 1: write-experiment is given on the command line only"},
        {"runs = 2\n\n[outputs]\ncsv = \"x\"\n", "line 3: unknown key 'outputs'"},
    };
    const ScratchFolder folder;
    const std::string file = folder / "e.toml";
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.text);
        WriteFile(file, bad.text);
        // Two outputs are asked for so that the listing below can show that neither was begun.
        const auto outcome = RunWith(
            {"--experiment", file, "--csv", folder / "rows.csv", "--write-experiment", folder / "w.toml"});
        EXPECT_EQ(outcome.status, ExitBadInput);
        // The whole error output is compared, so a second message or a missing newline fails too.
        EXPECT_EQ(outcome.err,
                  "planet-pelik-sim: experiment " + Quoted(file) + ", " + bad.message + " (see --help)\n");
        EXPECT_EQ(Listing(folder / ""), std::vector<std::string>{"e.toml"});
    }
}

// Reading fails in three ways: no such file, a folder in place of a file, and a device that yields
// bytes without end. The last can be refused only by counting what was read, since its end never
// comes. The braced list needs a single element type, which is why "/dev/zero" is wrapped in
// std::string to match what the folder's / returns.
TEST(ExperimentFile, AFileThatCannotBeReadIsRefused)
{
    const ScratchFolder folder;
    // A file that never ends stops at a size no experiment needs, before
    // it fills the memory.
    for (const auto& [path, reason] :
         {std::pair{folder / "none.toml", "No such file or directory"},
          std::pair{folder / "", "Is a directory"},
          std::pair{std::string("/dev/zero"), "it holds more than 1 MiB, which no experiment file needs"}}) {
        const auto outcome = RunWith({"--experiment", path});
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.err, "planet-pelik-sim: cannot read experiment " + Quoted(path) + ": " + reason +
                                   " (see --help)\n");
    }
}

// Paths in args are seen from the scratch folder, those in file from exp, where the written file
// lies.
struct WrittenCase {
    std::vector<std::string> args;  // run in the scratch folder
    std::string file;               // the file written to exp/e.toml, after its header
};

// The options in force, in --help's order, paths seen from the file's
// folder, sweeps in TOML's own lists and ranges.
TEST(ExperimentFile, WriteExperimentWritesTheOptionsInForce)
{
    // An option the command did not give is not written. In the second case the options come
    // shuffled and the seed twice: the later 7 wins, and 1,4:2:8 turns into a list holding 1 and
    // the range 4 to 8 by 2. In the third the name holds a quote and a backslash, which TOML needs
    // escaped, and it loses its exp/ because the file lies there too.
    const WrittenCase cases[] = {
        {{"--seed", "5", "--generations", "2", "--csv", "out/rows.csv"},
         "seed = 5\ngenerations = 2\ncsv = \"../out/rows.csv\"\n"},
        {{"--runs", "2", "--fish-gestation", "3", "--seed", "9", "--stomach-size", "1,4:2:8", "--stop-when",
          "fish-extinct", "--generations", "1", "--csv", "-", "--seed", "7"},
         "seed = 7\ngenerations = 1\nfish-gestation = 3\nstomach-size = [1, { from = 4, to = 8, step = 2 }]\n"
         "runs = 2\nstop-when = \"fish-extinct\"\ncsv = \"-\"\n"},
        {{"--seed", "1", "--generations", "0", "--csv", "exp/q\"uo\\te.csv"},
         "seed = 1\ngenerations = 0\ncsv = \"q\\\"uo\\\\te.csv\"\n"},
    };
    const ScratchFolder folder;
    // The current folder belongs to the whole process, so it is put back at the end. Keep the
    // checks in between as EXPECT: a failing ASSERT returns at once and would leave later tests in
    // the scratch folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder / "");
    std::filesystem::create_directories("out");
    std::filesystem::create_directories("exp");
    for (const WrittenCase& sample : cases) {
        SCOPED_TRACE(::testing::PrintToString(sample.args));
        std::vector<std::string> args = sample.args;
        args.insert(args.end(), {"--write-experiment", "exp/e.toml"});
        const auto outcome = RunWith(args);
        EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
        EXPECT_EQ(ReadFile("exp/e.toml"), Header + sample.file);
    }
    std::filesystem::current_path(before);
}

// A file written by a command runs that command again: the same rows, byte
// for byte, its fresh seed included.
TEST(ExperimentFile, TheWrittenFileRepeatsTheRowsOfItsCommand)
{
    // Neither command gives --seed, so the written file is the one place the second run can get it
    // from. "{from}" and "s.csv" are placeholders filled in by the loop.
    const std::vector<std::vector<std::string>> commands = {
        {"--generations", "30"},
        {"--fish-gestation", "2,5", "--shark-pop", "{from}", "--runs", "2", "--stop-when", "sharks-extinct",
         "--generations", "40", "--every", "3", "--summary", "s.csv", "--jobs", "2"},
    };
    const ScratchFolder folder;
    // Taken by value, since the loop rewrites words and appends to them while commands is const.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        for (std::string& word : args) {
            // 10:10:30 sweeps 10, 20 and 30; with two gestations and two runs each, that is 12
            // runs.
            if (word == "{from}") word = "10:10:30";
            if (word == "s.csv") word = folder / "first-summary.csv";
        }
        args.insert(args.end(), {"--csv", folder / "first.csv", "--write-experiment", folder / "e.toml"});
        const auto first = RunWith(args);
        ASSERT_EQ(first.status, ExitDone) << first.err;
        ASSERT_EQ(Lines(first.err).size(), 1u) << "the fresh seed is announced: " << first.err;
        // The file also holds the first command's csv path. Overriding it here keeps first.csv
        // from being written again, which would leave nothing to compare.
        const auto again = RunWith({"--csv", folder / "again.csv", "--experiment", folder / "e.toml"});
        ASSERT_EQ(again.status, ExitDone) << again.err;
        EXPECT_EQ(again.err, "") << "the file holds the seed";
        EXPECT_EQ(ReadFile(folder / "again.csv"), ReadFile(folder / "first.csv"));
        // Two empty files would be equal as well, so this demands real rows; the first command
        // alone gives a header and 31 generations.
        EXPECT_GT(Lines(ReadFile(folder / "first.csv")).size(), 10u);
    }
}

// The file is one of the outputs: it shares no file with another, and a
// run that is refused leaves it unwritten.
TEST(ExperimentFile, TheWrittenFileIsAnOutputLikeTheOthers)
{
    const ScratchFolder folder;
    const auto shared = RunWith(
        {"--seed", "1", "--csv", folder / "x", "--write-experiment", folder / "x", "--generations", "1"});
    EXPECT_EQ(shared.status, ExitBadInput);
    EXPECT_EQ(shared.err,
              "planet-pelik-sim: the CSV and the experiment would both go to " + Quoted(folder / "x") + "\n");
    // The folder "none" does not exist, so the CSV cannot be made. The experiment's own path is
    // fine, yet it must not be left behind.
    const auto refused = RunWith({"--seed", "1", "--csv", folder / "none/x.csv", "--write-experiment",
                                  folder / "e.toml", "--generations", "1"});
    EXPECT_EQ(refused.status, ExitBadInput);
    // TOML holds UTF-8 text only.
    const auto notText = RunWith({"--seed", "1", "--csv", folder / "\xff.csv", "--write-experiment",
                                  folder / "e.toml", "--generations", "1"});
    // The byte 0xFF occurs in no UTF-8 text, and the CSV's path would have to stand in the file as
    // a string.
    EXPECT_EQ(notText.status, ExitBadInput);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(notText.err.rfind("planet-pelik-sim: the experiment cannot be written as TOML: ", 0), 0u)
        << notText.err;
    // One listing covers all three refusals: no x, no e.toml and no CSV.
    EXPECT_EQ(Listing(folder / ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace pelik::runner
