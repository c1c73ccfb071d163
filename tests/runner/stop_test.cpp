// A run asked to stop by a signal, without a process: the console's stop
// flag is raised part way through a row, as a signal would raise it, and
// the run must finish that row, keep only whole runs, say how far it got
// and leave every file as it was when nothing whole is left to keep.

#include "runner/continuation.h"
#include "runner/runner_main.h"

#include <sstream>
#include "tests/runner/runner_test_support.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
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

// A sweep stopped with its rows in files keeps them, and its finished runs
// in progress files beside them: the printed command, the same one with
// --resume, goes on from there and writes the files of the uninterrupted
// sweep, byte for byte, and removes the progress files.
TEST(Stop, StoppedSweepResumedIsTheWholeSweep)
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
    EXPECT_EQ(rest.back(), "--resume");
    const std::string stoppedRows = ReadFile(folder / "rows.csv");
    EXPECT_LT(stoppedRows.size(), ReadFile(folder / "whole.csv").size()) << "the stop came too late";
    EXPECT_EQ(ReadFile(folder / "whole.csv").substr(0, stoppedRows.size()), stoppedRows);
    EXPECT_EQ(
        Listing(folder / ""),
        (std::vector<std::string>{"rows.csv", "rows.csv.planet-pelik-progress", "summary.csv",
                                  "summary.csv.planet-pelik-progress", "whole-summary.csv", "whole.csv"}));

    ASSERT_EQ(RunWith(rest).status, ExitDone);
    EXPECT_EQ(ReadFile(folder / "rows.csv"), ReadFile(folder / "whole.csv"));
    EXPECT_EQ(ReadFile(folder / "summary.csv"), ReadFile(folder / "whole-summary.csv"));
    EXPECT_EQ(Listing(folder / ""),
              (std::vector<std::string>{"rows.csv", "summary.csv", "whole-summary.csv", "whole.csv"}));
}

// The spatial rows keep their finished runs beside the rows, and the point
// curves are made again from the kept rows: resumed, both are the whole
// batch's, byte for byte.
TEST(Stop, SpatialRowsAndPointCurvesAreResumedWhole)
{
    const ScratchFolder folder;
    const auto withFiles = [&](const std::string& name) {
        return std::vector<std::string>{"--seed",         "6",
                                        "--runs",         "5",
                                        "--generations",  "15",
                                        "--every",        "4",
                                        "--jobs",         "1",
                                        "--csv",          folder / (name + "-rows.csv"),
                                        "--spatial",      folder / (name + "-spatial.csv"),
                                        "--point-curves", folder / (name + "-curves.csv")};
    };
    ASSERT_EQ(RunWith(withFiles("whole")).status, ExitDone);
    std::atomic<int> stop{0};
    StoppingBuffer terminal(40, SIGINT, stop);
    std::ostream err(&terminal);
    std::ostringstream out;
    const auto args = withFiles("part");
    const std::vector<std::string_view> views(args.begin(), args.end());
    ASSERT_EQ(RunMain(views, Console{out, err, false, true, -1, false, &stop}), 128 + SIGINT)
        << terminal.Text();
    const std::string report = terminal.Text().substr(terminal.Text().find("planet-pelik-sim: "));
    EXPECT_NE(report.find("; the point curves were not written; continue with: "), std::string::npos)
        << report;
    EXPECT_TRUE(std::filesystem::exists(folder / "part-spatial.csv.planet-pelik-progress")) << report;
    EXPECT_FALSE(std::filesystem::exists(folder / "part-curves.csv"));
    const auto outcome = RunWith(ContinuationIn(report));
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    for (const std::string output : {"-rows.csv", "-spatial.csv", "-curves.csv"})
        EXPECT_EQ(ReadFile(folder / ("part" + output)), ReadFile(folder / ("whole" + output))) << output;
}

// On a stream, the command that continues the batch writes the rest of the
// spatial rows beside the first part, as the rows' own file would be, and
// leaves the point curves out: they would describe part of the batch.
TEST(Stop, ContinuationOnAStreamRenamesTheSpatialRowsAndLeavesOutTheCurves)
{
    const ScratchFolder folder;
    std::atomic<int> stop{0};
    StoppingBuffer buffer(3000, SIGINT, stop);
    std::ostream out(&buffer);
    const std::string spatial = folder / "spatial.csv";
    const auto outcome = RunOn({"--seed", "9", "--runs", "30", "--generations", "20", "--jobs", "1",
                                "--spatial", spatial, "--point-curves", folder / "curves.csv"},
                               out, ConsoleSetup{-1, &stop});
    ASSERT_EQ(outcome.status, 128 + SIGINT);
    const std::vector<std::string> rest = ContinuationIn(outcome.err);
    ASSERT_FALSE(rest.empty()) << outcome.err;
    EXPECT_EQ(std::ranges::count(rest, std::string("--point-curves")), 0) << outcome.err;
    const auto at = std::ranges::find(rest, std::string("--spatial"));
    ASSERT_NE(at, rest.end());
    const std::string next = NumberAfter(outcome.err, "--first-run ");
    EXPECT_EQ(*(at + 1), folder / ("spatial.from-" + next + ".csv"));
    // The first part's spatial rows are those of its whole runs.
    EXPECT_EQ(Lines(ReadFile(spatial)).size(), 1u + std::stoul(next) * 21u);
}

// A batch to files with a point summary, stopped part way: its report and
// the command it prints. The stop comes as the progress meter writes.
std::string StoppedWithPointSummary(const std::vector<std::string>& batch)
{
    std::atomic<int> stop{0};
    StoppingBuffer terminal(40, SIGINT, stop);
    std::ostream err(&terminal);
    std::ostringstream out;
    std::vector<std::string> args = batch;
    args.insert(args.end(), {"--jobs", "1"});
    const std::vector<std::string_view> views(args.begin(), args.end());
    EXPECT_EQ(RunMain(views, Console{out, err, false, true, -1, false, &stop}), 128 + SIGINT)
        << terminal.Text();
    return terminal.Text();
}

// Rows recorded at every generation hold all a point summary needs of a
// run, so a resumed batch finishes its point summary from the kept runs,
// byte for byte that of the batch run whole.
TEST(Stop, PointSummaryIsResumedFromRowsOfEveryGeneration)
{
    const ScratchFolder folder;
    const std::vector<std::string> batch{"--seed",          "8",
                                         "--runs",          "6",
                                         "--generations",   "12",
                                         "--csv",           folder / "rows.csv",
                                         "--summary",       folder / "summary.csv",
                                         "--point-summary", folder / "points.csv"};
    std::vector<std::string> whole = batch;
    whole.back() = folder / "whole-points.csv";
    ASSERT_EQ(RunWith(whole).status, ExitDone);

    const std::string report = StoppedWithPointSummary(batch);
    EXPECT_NE(report.find("; the point summary was not written; continue with: "), std::string::npos)
        << report;
    EXPECT_NE(report.find(" --point-summary " + folder / "points.csv" + " --jobs 1 --resume\n"),
              std::string::npos)
        << report;
    std::vector<std::string> resumed = batch;
    resumed.emplace_back("--resume");
    const auto outcome = RunWith(resumed);
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_EQ(ReadFile(folder / "points.csv"), ReadFile(folder / "whole-points.csv"));
}

// Rows of every third generation do not: the report says so, and the
// command it prints leaves the point summary out and runs.
TEST(Stop, PointSummaryOfRowsInPartIsNotResumedAndTheReportSaysSo)
{
    const ScratchFolder folder;
    const std::vector<std::string> batch{"--seed",          "8",
                                         "--runs",          "6",
                                         "--generations",   "12",
                                         "--every",         "3",
                                         "--csv",           folder / "rows.csv",
                                         "--summary",       folder / "summary.csv",
                                         "--point-summary", folder / "points.csv"};
    const std::string report = StoppedWithPointSummary(batch);
    EXPECT_NE(report.find("; the point summary was not written and cannot be finished from the kept runs, "
                          "which --every 3 records in part: run the batch again for it; continue with: "),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("--point-summary"), std::string::npos) << report;

    std::vector<std::string> resumed = batch;
    resumed.emplace_back("--resume");
    const auto refused = RunWith(resumed);
    EXPECT_EQ(refused.status, ExitBadInput);
    EXPECT_EQ(
        refused.err,
        "planet-pelik-sim: --point-summary cannot go on from the runs kept with --every 3, whose rows hold "
        "only part of each run: run the batch again without --resume for it\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "points.csv"));
    EXPECT_TRUE(std::filesystem::exists(folder / "rows.csv.planet-pelik-progress"));

    resumed.erase(resumed.end() - 3, resumed.end() - 1);
    EXPECT_EQ(RunWith(resumed).status, ExitDone);
}

// A batch whose files an experiment file names is resumed into them,
// though the command line does not name them; the experiment file written
// is kept with the rows of the whole runs.
TEST(Stop, StoppedBatchOfAnExperimentFileResumesIntoItsFiles)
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
    const auto rest = ContinuationIn(report);
    ASSERT_FALSE(rest.empty()) << report;
    EXPECT_EQ(rest.back(), "--resume");
    EXPECT_LT(ReadFile(folder / "rows.csv").size(), ReadFile(folder / "whole.csv").size()) << report;
    ASSERT_EQ(RunWith(rest).status, ExitDone);
    EXPECT_EQ(ReadFile(folder / "rows.csv"), ReadFile(folder / "whole.csv"));
    EXPECT_NE(ReadFile(folder / "written.toml").find("runs = 3\n"), std::string::npos);
}

// An experiment file's point summary stays out of the command that
// continues its batch on standard output, as one on the command line does:
// it would sum up part of the batch only.
TEST(Stop, ContinuationOnAStreamLeavesOutTheFilesPointSummary)
{
    const ScratchFolder folder;
    const std::string file = folder / "e.toml";
    WriteFile(file, "seed = 3\nruns = 4\ngenerations = 12\npoint-summary = \"ps.csv\"\n");
    const std::string whole = RunWith({"--seed", "3", "--runs", "4", "--generations", "12"}).out;
    std::atomic<int> stop{0};
    StoppingBuffer terminal(40, SIGINT, stop);
    std::ostream err(&terminal);
    std::ostringstream out;
    const std::vector<std::string> args{"--jobs", "1", "--experiment", file};
    const std::vector<std::string_view> views(args.begin(), args.end());
    ASSERT_EQ(RunMain(views, Console{out, err, false, true, -1, false, &stop}), 128 + SIGINT);
    const std::vector<std::string> rest = ContinuationIn(terminal.Text());
    ASSERT_FALSE(rest.empty()) << terminal.Text();
    for (const char* left : {"--point-summary", "--experiment"})
        EXPECT_EQ(std::ranges::count(rest, std::string(left)), 0) << terminal.Text();
    const auto outcome = RunWith(rest);
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "ps.csv"));
    EXPECT_EQ(out.str() + outcome.out.substr(outcome.out.find('\n') + 1), whole);
}

// The files a continuation on a stream writes go beside the first part's,
// to be joined on; a stream, a device or a FIFO stays what it is.
TEST(Stop, ContinuedFilesGoBesideTheFirstOnesAndStreamsStay)
{
    const ScratchFolder folder;
    const std::string fifo = folder / "rows.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"x.csv", "x.from-42.csv"},     {"dir.d/rows", "dir.d/rows.from-42"},
        {".hidden", ".hidden.from-42"}, {"-", "-"},
        {"/dev/null", "/dev/null"},     {fifo, fifo},
    };
    for (const auto& [path, continued] : cases) EXPECT_EQ(ContinuedPath(path, 42), continued) << path;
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
             rows + " --svg " + plot + " --resume"},
        // A point summary of part of a batch would mislead as a plot would.
        {{"--runs", "4", "--csv", rows, "--point-summary", plot},
         "stopped by SIGTERM: no run of 4 is complete, so '" + rows +
             "' was not written; the point summary was not written; continue with: planet-pelik-sim --seed 2 "
             "--generations 50 --runs 4 --csv " +
             rows + " --point-summary " + plot + " --resume"},
        {{"--runs", "4", "--csv", rows, "--phase-svg", plot},
         "stopped by SIGTERM: no run of 4 is complete, so '" + rows +
             "' was not written; the plot was not written; continue with: planet-pelik-sim --seed 2 "
             "--generations 50 --runs 4 --csv " +
             rows + " --phase-svg " + plot + " --resume"},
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

// A batch to files stopped by SIGINT a run or so in, as Ctrl-C stops it:
// its finished runs are left in progress files. Returns the report.
std::string StopPartWay(const std::vector<std::string>& args)
{
    std::atomic<int> stop{0};
    StoppingBuffer terminal(40, SIGINT, stop);
    std::ostream err(&terminal);
    std::ostringstream out;
    const std::vector<std::string_view> views(args.begin(), args.end());
    const int status = RunMain(views, Console{out, err, false, true, -1, false, &stop});
    EXPECT_EQ(status, 128 + SIGINT) << terminal.Text();
    return terminal.Text();
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const std::vector<std::string> ResumedBatch{"--seed",        "4294967290", "--runs",  "12",
                                            "--generations", "15",         "--every", "3"};

struct ForeignCase {
    std::vector<std::string> options;  // in place of the batch's own
    std::string differs;               // "kept, not this"
};

// A progress file left by another command (another seed, other runs or
// settings) is refused, named, and left as it is, as are the outputs: its
// runs are never mixed into these.
TEST(Resume, ProgressFileOfAnotherCommandIsRefused)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    StopPartWay(Joined(ResumedBatch, {"--csv", rows}));
    const std::string progress = ReadFile(rows + ".planet-pelik-progress");
    const std::string stopped = ReadFile(rows);
    ASSERT_NE(progress.find("\nrun 0 "), std::string::npos) << progress;
    const ForeignCase cases[] = {
        {{"--seed", "5"}, "seed=4294967290, not seed=5"},
        {{"--runs", "13"}, "runs=12, not runs=13"},
        {{"--generations", "16"}, "generations=15, not generations=16"},
        {{"--every", "1"}, "every=3, not every=1"},
        {{"--stop-when", "fish-extinct"}, "stop-when=never, not stop-when=fish-extinct"},
        {{"--fish-gestation", "3,4"}, "fish-gestation=5, not fish-gestation=3,4"},
        {{"--first-run", "2"}, "first-run=0, not first-run=2"},
    };
    for (const auto& [options, differs] : cases) {
        SCOPED_TRACE(differs);
        const auto outcome = RunWith(Joined(Joined(ResumedBatch, options), {"--csv", rows, "--resume"}));
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.err, "planet-pelik-sim: '" + rows +
                                   ".planet-pelik-progress' holds the runs of another command (" + differs +
                                   "); remove it to start again\n");
        EXPECT_EQ(ReadFile(rows + ".planet-pelik-progress"), progress);
        EXPECT_EQ(ReadFile(rows), stopped);
    }
    // Nor is a file of something else under that name taken up.
    WriteFile(rows + ".planet-pelik-progress", "run,seed\n");
    const auto outcome = RunWith(Joined(ResumedBatch, {"--csv", rows, "--resume"}));
    EXPECT_EQ(outcome.status, ExitBadInput);
    EXPECT_EQ(outcome.err, "planet-pelik-sim: '" + rows +
                               ".planet-pelik-progress' is not a progress file of planet-pelik; remove it to "
                               "start again\n");
    EXPECT_EQ(ReadFile(rows + ".planet-pelik-progress"), "run,seed\n");
}

constexpr uid_t Nobody = 65534;

struct PlantedCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t fileOwner;
    bool takenUp;
};

// Another user can leave a progress file beside a batch's outputs in a
// folder they may write, its runs forged and its checksums made to hold.
// It is taken up only when the user or the folder's owner made it;
// otherwise the batch, resumed or not, is refused, and the file and the
// outputs stay as they are.
TEST(Resume, ProgressFileAnotherUserMadeIsNeitherTakenUpNorReplaced)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const PlantedCase cases[] = {
        {"another user's file in a sticky folder", 01777, 0, Nobody, false},
        {"another user's file in a folder anyone writes", 0777, 0, Nobody, false},
        {"own file", 01777, 0, 0, true},
        {"the folder owner's file", 01777, Nobody, Nobody, true},
    };
    const ScratchFolder folder;
    const std::string shared = folder / "shared";
    const std::string rows = shared + "/results.csv";
    const std::string progress = rows + ".planet-pelik-progress";
    const std::string whole = RunWith(ResumedBatch).out;
    for (const auto& [name, folderMode, folderOwner, fileOwner, takenUp] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), folderOwner, 0), 0);
        ASSERT_EQ(::chmod(shared.c_str(), folderMode), 0);
        StopPartWay(Joined(ResumedBatch, {"--csv", rows}));
        ASSERT_EQ(::chown(progress.c_str(), fileOwner, 0), 0);
        const std::string kept = ReadFile(progress);
        const std::string stopped = ReadFile(rows);
        if (takenUp) {
            const auto outcome = RunWith(Joined(ResumedBatch, {"--csv", rows, "--resume"}));
            EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
            EXPECT_EQ(ReadFile(rows), whole);
        }
        for (const bool resume : {true, false}) {
            if (takenUp) break;
            std::vector<std::string> args = Joined(ResumedBatch, {"--csv", rows});
            if (resume) args.push_back("--resume");
            const auto outcome = RunWith(args);
            EXPECT_EQ(outcome.status, ExitBadInput);
            EXPECT_EQ(outcome.err, "planet-pelik-sim: '" + progress +
                                       "' is another user's file (uid 65534), which a batch neither takes up "
                                       "nor replaces; remove it to start again\n");
            EXPECT_EQ(ReadFile(progress), kept);
            EXPECT_EQ(ReadFile(rows), stopped);
        }
        std::filesystem::remove_all(shared);
    }
}

// The progress file is written whole under a second name and renamed, so
// that a crash never leaves half a heading. Anyone who may write the
// folder could take a predictable second name first (a folder here, which
// no one can unlink, stands for another user's file in a sticky folder):
// the name is drawn at random, and what is there is left alone.
TEST(Resume, NoOneCanTakeTheNameAProgressFileIsWrittenUnder)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::string taken = rows + ".planet-pelik-progress.new";
    std::filesystem::create_directory(taken);
    WriteFile(taken + "/planted", "");
    const std::string whole = RunWith(ResumedBatch).out;
    StopPartWay(Joined(ResumedBatch, {"--csv", rows}));
    EXPECT_TRUE(std::filesystem::exists(rows + ".planet-pelik-progress"));
    const auto outcome = RunWith(Joined(ResumedBatch, {"--csv", rows, "--resume"}));
    EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_EQ(ReadFile(rows), whole);
    EXPECT_EQ(Listing(folder / ""),
              (std::vector<std::string>{"rows.csv", "rows.csv.planet-pelik-progress.new"}));
    EXPECT_EQ(Listing(taken), std::vector<std::string>{"planted"});
}

struct NotAFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::vector<std::string> seed;  // none: drawn, or read from the progress file
};

// A FIFO at the progress file's name would hold --resume in a read that
// never ends; a folder or a FIFO is refused before anything is read from
// it, whether the seed is given or is to come from the progress file. The
// program runs as a child, so that a hang fails the test at its limit.
TEST(Resume, ProgressFileThatIsNoRegularFileIsRefusedAtOnce)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::string progress = rows + ".planet-pelik-progress";
    const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const auto directory = [](const std::string& path) { std::filesystem::create_directory(path); };
    const NotAFileCase cases[] = {
        {"a FIFO, the seed given", fifo, {"--seed", "1"}},
        {"a FIFO, the seed to be read", fifo, {}},
        {"a folder", directory, {"--seed", "1"}},
    };
    for (const auto& [name, make, seed] : cases) {
        SCOPED_TRACE(name);
        make(progress);
        std::vector<std::string> command{PELIK_RUNNER_PATH, "--runs", "3",       "--generations", "10",
                                         "--csv",           rows,     "--resume"};
        command.insert(command.end(), seed.begin(), seed.end());
        const auto finished = pelik::testing::RunProgram(command, std::chrono::minutes(1));
        ASSERT_TRUE(finished.end) << "the program hung";
        EXPECT_EQ(finished.end->exitStatus, ExitBadInput);
        const auto lines = Lines(finished.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(),
                  "planet-pelik-sim: '" + progress +
                      "' is not a regular file, so not a progress file of planet-pelik; remove it "
                      "to start again");
        EXPECT_EQ(Listing(folder / ""), std::vector<std::string>{"rows.csv.planet-pelik-progress"});
        std::filesystem::remove_all(progress);
    }
}

// The runs of a batch of listed points are those points': a points file
// changed before --resume makes other runs under the same run numbers, so
// its progress file is refused rather than mixed with them.
TEST(Resume, ProgressFileOfOtherPointsIsRefused)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::string points = folder / "points.csv";
    WriteFile(points, "fish-gestation,shark-pop\n3,50\n6,90\n");
    const std::vector<std::string> batch{"--seed", "4",        "--runs", "6",     "--generations",
                                         "15",     "--points", points,   "--csv", rows};
    StopPartWay(batch);
    const std::string progress = ReadFile(rows + ".planet-pelik-progress");
    ASSERT_NE(progress.find("\nrun 0 "), std::string::npos) << progress;
    WriteFile(points, "fish-gestation,shark-pop\n3,50\n7,90\n");
    const auto outcome = RunWith(Joined(batch, {"--resume"}));
    EXPECT_EQ(outcome.status, ExitBadInput);
    EXPECT_NE(outcome.err.find("holds the runs of another command (points=2-"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(ReadFile(rows + ".planet-pelik-progress"), progress);
}

// A resume that fails (here its plot cannot be written, as on a full disk)
// leaves the progress files it took up, with their finished runs, for the
// next --resume; a fresh batch that fails removes those it made.
TEST(Resume, FailedResumeKeepsTheRunsItTookUp)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::vector<std::string> batch = Joined(ResumedBatch, {"--csv", rows});
    ASSERT_EQ(RunWith(Joined(ResumedBatch, {"--csv", folder / "whole.csv"})).status, ExitDone);
    StopPartWay(batch);
    const std::string progress = rows + ".planet-pelik-progress";
    ASSERT_NE(ReadFile(progress).find("\nrun 0 "), std::string::npos);
    const auto failed = RunWith(Joined(batch, {"--svg", "/dev/full", "--resume"}));
    EXPECT_EQ(failed.status, ExitWriteFailed) << failed.err;
    EXPECT_TRUE(std::filesystem::exists(progress)) << failed.err;
    const auto resumed = RunWith(Joined(batch, {"--resume"}));
    ASSERT_EQ(resumed.status, ExitDone) << resumed.err;
    EXPECT_EQ(ReadFile(rows), ReadFile(folder / "whole.csv"));
    EXPECT_FALSE(std::filesystem::exists(progress));

    const std::string fresh = folder / "fresh.csv";
    EXPECT_EQ(RunWith(Joined(ResumedBatch, {"--csv", fresh, "--svg", "/dev/full"})).status, ExitWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(fresh + ".planet-pelik-progress"));
}

struct TornCase {
    const char* name;
    std::function<std::string(const std::string& progress)> damage;
};

// A crash can leave the last run's block cut short, or garbage after the
// last whole one; the block fails its length or its checksum, is cut off,
// and that run is computed again.
TEST(Resume, TornLastRunIsCutBackToTheLastWholeRun)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::string summary = folder / "summary.csv";
    const auto files = Joined(ResumedBatch, {"--csv", rows, "--summary", summary});
    ASSERT_EQ(RunWith(Joined(ResumedBatch, {"--csv", folder / "whole.csv"})).status, ExitDone);
    const std::string whole = ReadFile(folder / "whole.csv");
    const TornCase cases[] = {
        {"last byte lost", [](const std::string& p) { return p.substr(0, p.size() - 1); }},
        {"last run half written", [](const std::string& p) { return p.substr(0, p.size() - 40); }},
        {"header of the next run cut", [](const std::string& p) { return p + "run 9 1"; }},
        {"next run with its bytes short",
         [](const std::string& p) { return p + "run 9 500 0123456789abcdef\n9,"; }},
        {"zeros after the last run", [](const std::string& p) { return p + std::string(4096, '\0'); }},
        {"a byte of the last run changed",
         [](const std::string& p) {
             std::string changed = p;
             changed[changed.size() - 3] ^= 1;
             return changed;
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        StopPartWay(files);
        const std::string progress = rows + ".planet-pelik-progress";
        ASSERT_NE(ReadFile(progress).find("\nrun 0 "), std::string::npos);
        WriteFile(progress, damage(ReadFile(progress)));
        const auto outcome = RunWith(Joined(files, {"--resume"}));
        EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(ReadFile(rows), whole);
        EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"rows.csv", "summary.csv", "whole.csv"}));
    }
}

// --resume with nothing to resume starts the batch, and says so: a job
// script can give it on every attempt. A batch that drew its seed goes on
// with that seed, which its progress file names. Rows on a stream cannot
// be resumed: their reader has them already.
TEST(Resume, WithoutProgressFileStartsFreshAndADrawnSeedIsKept)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::vector<std::string> drawn{"--runs", "12", "--generations", "15", "--csv", rows};
    const std::string report = StopPartWay(drawn);
    const std::string seed = NumberAfter(report, "seed ");
    ASSERT_FALSE(seed.empty()) << report;
    const auto resumed = RunWith(Joined(drawn, {"--resume"}));
    EXPECT_EQ(resumed.status, ExitDone);
    EXPECT_EQ(resumed.err, "");
    EXPECT_EQ(ReadFile(rows), RunWith({"--seed", seed, "--runs", "12", "--generations", "15"}).out);

    const auto fresh = RunWith(Joined(drawn, {"--seed", "7", "--resume"}));
    EXPECT_EQ(fresh.status, ExitDone);
    EXPECT_EQ(fresh.err, "planet-pelik-sim: nothing to resume: no progress file '" + rows +
                             ".planet-pelik-progress'; the batch starts from its first run\n");
    EXPECT_EQ(ReadFile(rows), RunWith({"--seed", "7", "--runs", "12", "--generations", "15"}).out);
    EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"rows.csv"}));

    const auto onStream = RunWith({"--seed", "7", "--runs", "3", "--resume"});
    EXPECT_EQ(onStream.status, ExitBadInput);
    EXPECT_EQ(onStream.err,
              "planet-pelik-sim: --resume goes on from the progress files beside the rows and the summary, "
              "so they must go to files, not to standard output\n");
}

}  // namespace
}  // namespace pelik::runner
