// The real planet-pelik-sim stopped by a signal part way through, as
// Ctrl-C or a batch system's time limit stops it: it must end on whole
// rows, keep only whole runs, leave no temporary file and say how far it
// got.

#include "tests/runner/runner_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pelik::runner {
namespace {

using testing::Listing;
using testing::NumberAfter;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// The runner as a child process, its standard output and error sent to
// files; killed and reaped with the test if still running.
class RunnerProcess {
public:
    RunnerProcess(const std::vector<std::string>& args, const std::string& out, const std::string& err)
    {
        std::vector<std::string> words{PELIK_RUNNER_PATH};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunnerProcess()
    {
        if (pid_ < 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) { ::kill(pid_, signal); }

    // Waits, within a minute, for the runner to have written something;
    // false at once if it ended instead.
    bool WaitFor(const std::function<bool()>& written)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!written()) {
            if (std::chrono::steady_clock::now() > deadline || Ended(WNOHANG)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The exit status, or -1 when a signal ended the process.
    int Wait()
    {
        Ended(0);
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    bool Ended(int options)
    {
        if (pid_ < 0) return true;
        if (::waitpid(pid_, &status_, options) != pid_) return false;
        pid_ = -1;
        return true;
    }

    pid_t pid_ = -1;
    int status_ = 0;
};

// A temporary file beside `final` with something in it: the first rows.
bool TemporaryHoldsRows(const std::string& folder, const std::string& final)
{
    for (const auto& name : Listing(folder)) {
        if (name.starts_with("." + final + ".planet-pelik-") && name.ends_with(".tmp") &&
            std::filesystem::file_size(folder + "/" + name) > 0)
            return true;
    }
    return false;
}

struct SignalCase {
    int signal;
    const char* name;
};

constexpr SignalCase Signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};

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
                folder / ("runs.from-" + next + ".csv") + " --first-run " + next + "\n");
        const std::string runs = std::to_string(std::stoul(last) + 1);
        EXPECT_EQ(ReadFile(rows), RunWith({"--seed", "5", "--runs", runs, "--generations", "30"}).out);
        EXPECT_EQ(ReadFile(folder / "plot.svg"), "<svg/>\n");
        EXPECT_EQ(Listing(folder / ""),
                  (std::vector<std::string>{"err.txt", "out.txt", "plot.svg", "runs.csv"}));
    }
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

}  // namespace
}  // namespace pelik::runner
