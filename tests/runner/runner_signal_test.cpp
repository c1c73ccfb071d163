// The real planet-pelik-sim stopped by a signal part way through, as
// Ctrl-C or a batch system's time limit stops it: it must end on whole
// rows, keep only whole runs, leave no temporary file and say how far it
// got. A signal ignored when it started stays ignored, a file size limit
// fails the write, and a wait for a silent pipe ends with the stop.

#include "tests/runner/runner_test_support.h"
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using pelik::testing::ChildEnd;
using pelik::testing::ChildProcess;
using pelik::testing::ChildSetup;
using testing::Listing;
using testing::NumberAfter;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// The runner as a child process, its standard output and error sent to
// files, held and signalled through the one child-process helper.
class RunnerProcess {
public:
    RunnerProcess(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                  ChildSetup setup = {})
        : child_(Command(args), WithOutputs(std::move(setup), out, err))
    {
    }

    bool Started() const { return child_.Started(); }
    bool Signal(int signal) { return child_.Signal(signal); }

    // Waits, within a minute, until the runner catches the signal and then
    // sleeps: blocked in the open or the read of a pipe, before its run.
    bool WaitUntilBlockedCatching(int signal)
    {
        return WaitFor([&] {
            const pid_t pid = child_.Id();
            if (pid <= 0) return false;
            const std::string status = testing::ReadFile("/proc/" + std::to_string(pid) + "/status");
            const auto caught = status.find("\nSigCgt:\t");
            const auto state = status.find("\nState:\t");
            if (caught == std::string::npos || state == std::string::npos) return false;
            const std::uint64_t mask = std::stoull(status.substr(caught + 9, 16), nullptr, 16);
            return (mask >> (signal - 1) & 1u) != 0 && status[state + 8] == 'S';
        });
    }

    // The exit status (-1 when a signal ended it), or nothing when the
    // runner is still running a minute later: it did not stop.
    std::optional<int> WaitWithin()
    {
        const std::optional<ChildEnd> end = child_.WaitWithin(std::chrono::minutes(1));
        if (!end) return std::nullopt;
        return end->exitStatus.value_or(-1);
    }

    // Waits, within a minute, for the runner to have written something;
    // false at once if it ended instead.
    bool WaitFor(const std::function<bool()>& written)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!written()) {
            if (std::chrono::steady_clock::now() > deadline || !child_.Running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The exit status, or -1 when a signal ended the process.
    int Wait() { return child_.WaitForStatus(); }

private:
    static std::vector<std::string> Command(const std::vector<std::string>& args)
    {
        std::vector<std::string> words{PELIK_RUNNER_PATH};
        words.insert(words.end(), args.begin(), args.end());
        return words;
    }
    static ChildSetup WithOutputs(ChildSetup setup, const std::string& out, const std::string& err)
    {
        setup.standardOutput = out;
        setup.standardError = err;
        return setup;
    }

    ChildProcess child_;
};

// The size of the temporary file beside `final`, 0 while there is none.
std::uintmax_t TemporarySize(const std::string& folder, const std::string& final)
{
    for (const auto& name : Listing(folder)) {
        if (name.starts_with("." + final + ".planet-pelik-") && name.ends_with(".tmp"))
            return std::filesystem::file_size(folder + "/" + name);
    }
    return 0;
}

// A temporary file beside `final` with something in it: the first rows.
bool TemporaryHoldsRows(const std::string& folder, const std::string& final)
{
    return TemporarySize(folder, final) > 0;
}

struct SignalCase {
    int signal;
    const char* name;
};

// Every signal that would end the program, but for the faults: from the
// terminal, a batch system, a CPU limit, a timer, the user's own.
const SignalCase Signals[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},       {SIGHUP, "SIGHUP"},           {SIGQUIT, "SIGQUIT"},
    {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"},         {SIGXCPU, "SIGXCPU"},
    {SIGPROF, "SIGPROF"}, {SIGVTALRM, "SIGVTALRM"}, {SIGRTMIN + 2, "SIGRTMIN+2"},
};

// The batch would run 2^31 - 1 runs: the file it leaves holds exactly the
// first K, byte for byte those of a batch of K runs, so that the rest can be
// run on its own from seed S + K.
TEST(RunnerSignal, StoppedBatchKeepsItsWholeRunsInTheFile)
{
    for (const auto& [signal, name] : Signals) {
        SCOPED_TRACE(name);
        const ScratchFolder folder;
        const std::string rows = folder / "runs.csv";
        WriteFile(folder / "plot.svg", "<svg/>\n");
        RunnerProcess runner({"--seed", "5", "--runs", "2147483647", "--generations", "30", "--jobs", "2",
                              "--csv", rows, "--svg", folder / "plot.svg"},
                             folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(runner.Started());
        ASSERT_TRUE(runner.WaitFor([&] { return TemporaryHoldsRows(folder / "", "runs.csv"); }));
        runner.Signal(signal);
        EXPECT_EQ(runner.Wait(), 128 + signal);

        const std::string err = ReadFile(folder / "err.txt");
        const std::string last = NumberAfter(err, "runs 0..");
        ASSERT_FALSE(last.empty()) << err;
        const std::string next = std::to_string(std::stoul(last) + 1);
        EXPECT_EQ(
            err,
            "planet-pelik-sim: stopped by " + std::string(name) + ": runs 0.." + last +
                " of 2147483647 are complete in '" + rows +
                "'; the plot was not written; continue with: planet-pelik-sim --seed 5 --runs 2147483647 "
                "--generations 30 --jobs 2 --csv " +
                rows + " --svg " + folder / "plot.svg" + " --resume\n");
        const std::string runs = std::to_string(std::stoul(last) + 1);
        EXPECT_EQ(ReadFile(rows), RunWith({"--seed", "5", "--runs", runs, "--generations", "30"}).out);
        EXPECT_EQ(ReadFile(folder / "plot.svg"), "<svg/>\n");
        EXPECT_EQ(Listing(folder / ""),
                  (std::vector<std::string>{"err.txt", "out.txt", "plot.svg", "runs.csv",
                                            "runs.csv.planet-pelik-progress"}));
    }
}

// Killed at random moments with SIGKILL, which no program can catch, a
// batch loses only the runs it was computing: the same command with
// --resume, killed again now and then, in the end writes the files of the
// uninterrupted batch byte for byte, and leaves no progress file behind.
// A batch that finishes before the moment drawn for its death is an
// uninterrupted run, and its files are checked as such.
TEST(RunnerSignal, BatchKilledAtRandomMomentsResumesToTheSameBytes)
{
    constexpr int Trials = 20;
    const ScratchFolder folder;
    // Long runs with few rows: a run outlasts the poll that sees the
    // progress file grow, on a fast machine as on a slow one.
    const std::vector<std::string> batch{"--seed", "11",      "--runs", "30",     "--generations",
                                         "600",    "--every", "20",     "--jobs", "2"};
    const auto withFiles = [&](const std::string& rows, const std::string& summary, bool resume) {
        std::vector<std::string> args = batch;
        args.insert(args.end(), {"--csv", folder / rows, "--summary", folder / summary});
        if (resume) args.emplace_back("--resume");
        return args;
    };
    ASSERT_EQ(RunWith(withFiles("whole.csv", "whole-summary.csv", false)).status, ExitDone);
    const std::string whole = ReadFile(folder / "whole.csv");
    const std::string wholeSummary = ReadFile(folder / "whole-summary.csv");
    const std::string progress = folder / "rows.csv.planet-pelik-progress";
    const auto progressSize = [&] {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(progress, error);
        return error ? std::uintmax_t{0} : size;
    };
    const auto expectWhole = [&] {
        EXPECT_EQ(ReadFile(folder / "rows.csv"), whole);
        EXPECT_EQ(ReadFile(folder / "summary.csv"), wholeSummary);
        EXPECT_EQ(Listing(folder / ""),
                  (std::vector<std::string>{"err.txt", "out.txt", "rows.csv", "summary.csv",
                                            "whole-summary.csv", "whole.csv"}));
    };
    std::mt19937 random(20261215);
    int resumedWithRuns = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE(trial);
        std::filesystem::remove(folder / "rows.csv");
        std::filesystem::remove(folder / "summary.csv");
        // One or two deaths, each once the progress file holds a random part
        // of the rows.
        const int deaths = 1 + static_cast<int>(random() % 2);
        bool finished = false;
        for (int death = 0; death < deaths && !finished; ++death) {
            RunnerProcess runner(withFiles("rows.csv", "summary.csv", death > 0), folder / "out.txt",
                                 folder / "err.txt");
            ASSERT_TRUE(runner.Started());
            const std::uintmax_t reached = random() % whole.size();
            const std::chrono::microseconds later(random() % 1000);
            if (runner.WaitFor([&] { return progressSize() >= reached; })) {
                std::this_thread::sleep_for(later);
                runner.Signal(SIGKILL);
            }
            // Ended on its own before the signal, or killed by it.
            const int status = runner.Wait();
            finished = status == ExitDone;
            if (!finished) {
                ASSERT_EQ(status, -1) << ReadFile(folder / "err.txt");
            }
        }
        if (finished) {
            expectWhole();
            continue;
        }
        if (ReadFile(progress).find("\nrun 0 ") != std::string::npos) ++resumedWithRuns;
        const auto outcome = RunWith(withFiles("rows.csv", "summary.csv", true));
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        expectWhole();
    }
    // Most deaths came part way, with finished runs to go on from.
    EXPECT_GE(resumedWithRuns, Trials / 2);
}

// Rows to standard output go out as the run goes; the last one is whole.
TEST(RunnerSignal, StoppedRunEndsOnAWholeRow)
{
    for (const auto& [signal, name] : Signals) {
        SCOPED_TRACE(name);
        const ScratchFolder console;
        const std::string out = console / "out.txt";
        RunnerProcess runner({"--seed", "5", "--generations", "2147483647"}, out, console / "err.txt");
        ASSERT_TRUE(runner.Started());
        ASSERT_TRUE(runner.WaitFor([&] { return std::filesystem::file_size(out) > 0; }));
        runner.Signal(signal);
        EXPECT_EQ(runner.Wait(), 128 + signal);

        const std::string err = ReadFile(console / "err.txt");
        const std::string last = NumberAfter(err, "after generation ");
        ASSERT_FALSE(last.empty()) << err;
        EXPECT_EQ(err, "planet-pelik-sim: stopped by " + std::string(name) + " after generation " + last +
                           " of 2147483647: the run is incomplete; standard output holds generations 0.." +
                           last + " and nothing else was written\n");
        EXPECT_EQ(ReadFile(out), RunWith({"--seed", "5", "--generations", last}).out);
    }
}

// A temporary folder beside `final` that holds a picture already.
bool TemporaryFolderHoldsFrames(const std::string& folder, const std::string& final)
{
    for (const auto& name : Listing(folder)) {
        const std::string path = folder + "/" + name;
        if (name.starts_with("." + final + ".planet-pelik-") && std::filesystem::is_directory(path))
            return !std::filesystem::is_empty(path);
    }
    return false;
}

// The pictures written as the run goes are dropped whole: no animation, no
// folder of frames, no temporary folder, and the empty folder it would have
// replaced still there.
TEST(RunnerSignal, StoppedRunLeavesNoPictures)
{
    for (const auto& [signal, name] : Signals) {
        SCOPED_TRACE(name);
        const ScratchFolder folder;
        std::filesystem::create_directory(folder / "frames");
        RunnerProcess runner({"--seed", "5", "--generations", "2147483647", "--csv", folder / "rows.csv",
                              "--gif", folder / "run.gif", "--frames", folder / "frames"},
                             folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(runner.Started());
        ASSERT_TRUE(runner.WaitFor([&] { return TemporaryFolderHoldsFrames(folder / "", "frames"); }));
        runner.Signal(signal);
        EXPECT_EQ(runner.Wait(), 128 + signal);

        const std::string err = ReadFile(folder / "err.txt");
        EXPECT_TRUE(err.ends_with(" of 2147483647: the run is incomplete and nothing was written\n")) << err;
        EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"err.txt", "frames", "out.txt"}));
        EXPECT_TRUE(std::filesystem::is_empty(folder / "frames"));
    }
}

// nohup ignores SIGHUP, and a shell ignores SIGINT and SIGQUIT in a
// background job: the batch must not stop for them, and goes on writing
// rows. SIGTERM, sent after that, still stops it and is the one named.
TEST(RunnerSignal, SignalsIgnoredAtStartStayIgnored)
{
    const ScratchFolder folder;
    const std::string rows = folder / "runs.csv";
    RunnerProcess runner({"--seed", "5", "--runs", "2147483647", "--generations", "30", "--csv", rows},
                         folder / "out.txt", folder / "err.txt",
                         {.ignoredSignals = {SIGHUP, SIGINT, SIGQUIT}});
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(runner.WaitFor([&] { return TemporaryHoldsRows(folder / "", "runs.csv"); }));
    for (const int ignored : {SIGHUP, SIGINT, SIGQUIT}) runner.Signal(ignored);
    const std::uintmax_t written = TemporarySize(folder / "", "runs.csv");
    ASSERT_TRUE(runner.WaitFor([&] { return TemporarySize(folder / "", "runs.csv") > written; }))
        << ReadFile(folder / "err.txt");
    runner.Signal(SIGTERM);
    EXPECT_EQ(runner.Wait(), 128 + SIGTERM);
    const std::string err = ReadFile(folder / "err.txt");
    EXPECT_EQ(err.rfind("planet-pelik-sim: stopped by SIGTERM: runs 0..", 0), 0u) << err;
    EXPECT_EQ(Listing(folder / ""),
              (std::vector<std::string>{"err.txt", "out.txt", "runs.csv", "runs.csv.planet-pelik-progress"}));
}

// Past `ulimit -f` a write fails with "File too large", which is reported
// as any failed write is, instead of SIGXFSZ killing the program with its
// temporary file in place; the old file is kept.
TEST(RunnerSignal, FileSizeLimitFailsTheWriteAndKeepsTheOldFile)
{
    const ScratchFolder folder;
    const std::string rows = folder / "runs.csv";
    WriteFile(rows, "earlier rows\n");
    RunnerProcess runner({"--seed", "5", "--runs", "2000", "--generations", "30", "--csv", rows},
                         folder / "out.txt", folder / "err.txt", {.fileSizeLimit = 100000});
    ASSERT_TRUE(runner.Started());
    EXPECT_EQ(runner.Wait(), ExitWriteFailed);
    const std::string err = ReadFile(folder / "err.txt");
    EXPECT_NE(err.find("File too large"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(ReadFile(rows), "earlier rows\n");
    EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"err.txt", "out.txt", "runs.csv"}));
}

// A start file or an experiment file that is a pipe: waiting for its
// writer to open it, or for a writer that holds it open and says nothing,
// as a stalled `<(gunzip -c a.state.gz)` does. A signal ends either wait at
// once, with the usual status and nothing written.
TEST(RunnerSignal, SignalEndsTheWaitForASilentPipe)
{
    const struct {
        const char* option;
        int signal;
        const char* name;
        bool writerOpen;
    } cases[] = {
        {"--load-state", SIGINT, "SIGINT", false},   {"--load-state", SIGTERM, "SIGTERM", false},
        {"--load-state", SIGINT, "SIGINT", true},    {"--load-state", SIGHUP, "SIGHUP", true},
        {"--experiment", SIGTERM, "SIGTERM", false}, {"--experiment", SIGTERM, "SIGTERM", true},
        {"--experiment", SIGINT, "SIGINT", true},
    };
    for (const auto& [option, signal, name, writerOpen] : cases) {
        SCOPED_TRACE(std::string(option) + " " + name + (writerOpen ? " while reading" : " while opening"));
        const ScratchFolder folder;
        const std::string pipe = folder / "start.fifo";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        RunnerProcess runner({option, pipe, "--generations", "5", "--csv", folder / "rows.csv"},
                             folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(runner.Started());
        int writer = -1;
        if (writerOpen) {
            // Opening for writing without blocking succeeds once the runner
            // has opened the pipe for reading.
            ASSERT_TRUE(
                runner.WaitFor([&] { return (writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
            ASSERT_EQ(::write(writer, "planet-pelik-state 2\n", 21), 21);
        }
        ASSERT_TRUE(runner.WaitUntilBlockedCatching(signal));
        runner.Signal(signal);
        const std::optional<int> status = runner.WaitWithin();
        if (writer >= 0) ::close(writer);
        ASSERT_TRUE(status) << "the signal did not end the wait";
        EXPECT_EQ(*status, 128 + signal);
        EXPECT_EQ(ReadFile(folder / "err.txt"), "planet-pelik-sim: stopped by " + std::string(name) +
                                                    " before the run started: nothing was written\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "rows.csv"));
    }
}

}  // namespace
}  // namespace pelik::runner
