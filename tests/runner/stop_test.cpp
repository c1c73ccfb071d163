// A run asked to stop by a signal, without a process: the console's stop
// flag is raised part way through a row, as a signal would raise it, and
// the run must finish that row, keep only whole runs, say how far it got
// and leave every file as it was when nothing whole is left to keep.

#include "runner/runner_main.h"

#include <sstream>
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <streambuf>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::ConsoleSetup;
using testing::Lines;
using testing::Listing;
using testing::NumberAfter;
using testing::ReadFile;
using testing::RunOn;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// Collects standard output and raises the stop flag once `room`
// characters have arrived, in the middle of whatever is being written.
class StoppingBuffer : public std::streambuf {
public:
    StoppingBuffer(std::size_t room, int signal, std::atomic<int>& flag)
        : room_(room), signal_(signal), flag_(flag)
    {
    }
    const std::string& Text() const { return text_; }

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        text_.push_back(traits_type::to_char_type(ch));
        if (text_.size() >= room_) flag_.store(signal_);
        return ch;
    }

private:
    std::size_t room_;
    int signal_;
    std::atomic<int>& flag_;
    std::string text_;
};

// The arguments of the command a stop report says continues the batch.
std::vector<std::string> ContinuationIn(const std::string& report)
{
    const std::string mark = "; continue with: planet-pelik-sim ";
    const auto at = report.find(mark);
    if (at == std::string::npos) return {};
    std::vector<std::string> args;
    std::istringstream words(report.substr(at + mark.size()));
    for (std::string word; words >> word;) args.push_back(word);
    return args;
}

struct StopCase {
    std::size_t room;
    int signal;
    const char* name;
};

constexpr StopCase StopCases[] = {
    {1, SIGINT, "SIGINT"}, {40, SIGTERM, "SIGTERM"}, {3000, SIGINT, "SIGINT"}, {9000, SIGHUP, "SIGHUP"}};

TEST(Stop, BatchOnStandardOutputEndsWithItsWholeRuns)
{
    const std::vector<std::string> args{"--seed", "9", "--runs", "40", "--generations", "20", "--jobs", "2"};
    const auto whole = Lines(RunWith(args).out);
    ASSERT_EQ(whole.size(), 1u + 40u * 21u);
    for (const auto& [room, signal, name] : StopCases) {
        SCOPED_TRACE(room);
        std::atomic<int> stop{0};
        StoppingBuffer buffer(room, signal, stop);
        std::ostream out(&buffer);
        const auto outcome = RunOn(args, out, ConsoleSetup{-1, &stop});
        EXPECT_EQ(outcome.status, 128 + signal);
        const auto rows = Lines(buffer.Text());
        ASSERT_EQ(buffer.Text().back(), '\n');
        ASSERT_EQ((rows.size() - 1) % 21, 0u) << "a run was cut short";
        const std::size_t runs = (rows.size() - 1) / 21;
        EXPECT_LT(runs, 40u);
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), whole.begin()));
        const std::string done =
            runs == 0   ? "no run of 40 is complete"
            : runs == 1 ? "run 0 of 40 is complete on standard output"
                        : "runs 0.." + std::to_string(runs - 1) + " of 40 are complete on standard output";
        EXPECT_EQ(outcome.err,
                  "planet-pelik-sim: stopped by " + std::string(name) + ": " + done +
                      "; continue with: planet-pelik-sim --seed 9 --runs 40 --generations 20 --jobs 2 "
                      "--first-run " +
                      std::to_string(runs) + "\n");
        // The rest of the batch, joined on without its header, is the batch.
        const auto rest = Lines(RunWith(ContinuationIn(outcome.err)).out);
        std::vector<std::string> joined = rows;
        joined.insert(joined.end(), rest.begin() + 1, rest.end());
        EXPECT_EQ(joined, whole);
    }
}

// A sweep stopped with its rows in files: the printed command writes the
// rest of the rows and of the summary beside the first files, and each pair
// joined as the README says (the second without its header) is the file of
// the uninterrupted sweep, byte for byte.
TEST(Stop, StoppedSweepContinuedAndJoinedIsTheWholeSweep)
{
    const ScratchFolder folder;
    const std::vector<std::string> sweep{"--seed",           "4294967290", "--runs",         "3",
                                         "--fish-gestation", "3,6",        "--stomach-size", "5:5:15",
                                         "--generations",    "12",         "--every",        "5"};
    const auto withFiles = [&](const std::string& rows, const std::string& summary) {
        std::vector<std::string> args = sweep;
        args.insert(args.end(), {"--csv", folder / rows, "--summary", folder / summary});
        return args;
    };
    ASSERT_EQ(RunWith(withFiles("whole.csv", "whole-summary.csv")).status, ExitDone);

    // The progress on a terminal raises the flag a few runs in.
    std::atomic<int> stop{0};
    StoppingBuffer terminal(40, SIGINT, stop);
    std::ostream err(&terminal);
    std::ostringstream out;
    const auto args = withFiles("rows.csv", "summary.csv");
    const std::vector<std::string_view> views(args.begin(), args.end());
    const int status = RunMain(views, Console{out, err, false, true, -1, false, &stop});
    ASSERT_EQ(status, 128 + SIGINT) << terminal.Text();
    const std::string report = terminal.Text().substr(terminal.Text().find("planet-pelik-sim: "));
    const auto rest = ContinuationIn(report);
    ASSERT_FALSE(rest.empty()) << report;
    ASSERT_EQ(RunWith(rest).status, ExitDone);

    const std::string next = NumberAfter(report, "--first-run ");
    for (const auto& [first, whole] :
         {std::pair{"rows", "whole.csv"}, std::pair{"summary", "whole-summary.csv"}}) {
        SCOPED_TRACE(first);
        const std::string firstPart = ReadFile(folder / (std::string(first) + ".csv"));
        const auto secondPart = Lines(ReadFile(folder / (std::string(first) + ".from-" + next + ".csv")));
        std::string joined = firstPart;
        for (std::size_t k = 1; k < secondPart.size(); ++k) joined += secondPart[k] + "\n";
        EXPECT_EQ(joined, ReadFile(folder / whole));
        EXPECT_LT(Lines(firstPart).size(), Lines(joined).size()) << "the stop came too late to test anything";
    }
}

// A batch whose files an experiment file names is continued beside them
// too, though the command line does not name them; the experiment file
// written is kept with the rows of the whole runs.
TEST(Stop, StoppedBatchOfAnExperimentFileContinuesBesideItsFiles)
{
    const ScratchFolder folder;
    WriteFile(folder / "e.toml",
              "seed = 3\nruns = 3\nfish-gestation = [3, 6]\ngenerations = 12\ncsv = \"rows.csv\"\n"
              "summary = \"summary.csv\"\n");
    const std::string file = folder / "e.toml";
    ASSERT_EQ(RunWith({"--experiment", file, "--csv", folder / "whole.csv"}).status, ExitDone);

    std::atomic<int> stop{0};
    StoppingBuffer terminal(40, SIGINT, stop);
    std::ostream err(&terminal);
    std::ostringstream out;
    const std::vector<std::string> args{
        "--jobs", "1", "--experiment", file, "--write-experiment", folder / "written.toml"};
    const std::vector<std::string_view> views(args.begin(), args.end());
    ASSERT_EQ(RunMain(views, Console{out, err, false, true, -1, false, &stop}), 128 + SIGINT);
    const std::string report = terminal.Text().substr(terminal.Text().find("planet-pelik-sim: "));
    const std::string next = NumberAfter(report, "--first-run ");
    EXPECT_NE(report.find(" --csv " + folder / ("rows.from-" + next + ".csv") + " --summary " +
                          folder / ("summary.from-" + next + ".csv") + " --first-run"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("written.toml"), std::string::npos) << report;
    ASSERT_EQ(RunWith(ContinuationIn(report)).status, ExitDone);
    const auto rest = Lines(ReadFile(folder / ("rows.from-" + next + ".csv")));
    std::string joined = ReadFile(folder / "rows.csv");
    for (std::size_t k = 1; k < rest.size(); ++k) joined += rest[k] + "\n";
    EXPECT_EQ(joined, ReadFile(folder / "whole.csv"));
    EXPECT_NE(ReadFile(folder / "written.toml").find("runs = 3\n"), std::string::npos);
}

struct EarlyStopCase {
    std::vector<std::string> args;
    std::string report;
};

// Stopped before a whole run is written, the outputs to files are dropped,
// and the files they would have replaced stay as they were.
TEST(Stop, StopBeforeAnythingWholeChangesNoFile)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::string plot = folder / "plot.svg";
    const EarlyStopCase cases[] = {
        {{"--csv", rows, "--dump", folder / "ocean.txt"},
         "stopped by SIGTERM after generation 0 of 50: the run is incomplete and nothing was written"},
        {{"--runs", "4", "--csv", rows, "--svg", plot},
         "stopped by SIGTERM: no run of 4 is complete, so '" + rows +
             "' was not written; the plot was not written; continue with: planet-pelik-sim --seed 2 "
             "--generations 50 "
             "--runs 4 --csv " +
             folder / "rows.from-0.csv" + " --first-run 0"},
        // A point summary of part of a batch would mislead as a plot would.
        {{"--runs", "4", "--csv", rows, "--point-summary", plot},
         "stopped by SIGTERM: no run of 4 is complete, so '" + rows +
             "' was not written; the point summary was not written; continue with: planet-pelik-sim --seed 2 "
             "--generations 50 --runs 4 --csv " +
             folder / "rows.from-0.csv" + " --first-run 0"},
        {{"--runs", "4", "--csv", rows, "--phase-svg", plot},
         "stopped by SIGTERM: no run of 4 is complete, so '" + rows +
             "' was not written; the plot was not written; continue with: planet-pelik-sim --seed 2 "
             "--generations 50 --runs 4 --csv " +
             folder / "rows.from-0.csv" + " --first-run 0"},
    };
    for (const auto& [args, report] : cases) {
        SCOPED_TRACE(report);
        WriteFile(rows, "earlier rows\n");
        WriteFile(plot, "<svg/>\n");
        std::vector<std::string> line{"--seed", "2", "--generations", "50"};
        line.insert(line.end(), args.begin(), args.end());
        const std::atomic<int> stop{SIGTERM};
        std::ostringstream out;
        const auto outcome = RunOn(line, out, ConsoleSetup{-1, &stop});
        EXPECT_EQ(outcome.status, 128 + SIGTERM);
        EXPECT_EQ(outcome.err, "planet-pelik-sim: " + report + "\n");
        EXPECT_EQ(ReadFile(rows), "earlier rows\n");
        EXPECT_EQ(ReadFile(plot), "<svg/>\n");
        EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"plot.svg", "rows.csv"}));
    }
}

}  // namespace
}  // namespace pelik::runner
