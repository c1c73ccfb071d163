// Batches: the same bytes for any number of threads, each run equal to a
// single run of its seed, and a stopped batch that really stops.

#include "experiment/batch_run.h"
#include "outputs/output_target.h"
#include "outputs/spill_file.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::Lines;
using testing::Listing;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::SteppedByHand;

const SimParams Crowded{.FishBeginPop = 2000, .SharksBeginPop = 400, .SharksStomachSize = 4};

// Runs of one parameter point from consecutive seeds.
Experiment Repeated(const SimParams& params, std::uint32_t firstSeed, std::int32_t runs,
                    std::int32_t generations)
{
    return {SweepPlan::Single(params, firstSeed, runs), {.generations = generations}, nullptr};
}

TEST(Batch, SeedsCountUpAndWrapAt32Bits)
{
    EXPECT_EQ(SeedOfRepetition(7, 0), 7u);
    EXPECT_EQ(SeedOfRepetition(7, 5), 12u);
    EXPECT_EQ(SeedOfRepetition(4294967295u, 1), 0u);
    EXPECT_EQ(SeedOfRepetition(4294967290u, 2147483647), 2147483641u);
}

// More threads than runs, fewer, and one: every run arrives once, in
// order, equal to the single run of its seed.
TEST(Batch, RunsArriveInOrderAndEachEqualsTheSingleRunOfItsSeed)
{
    const std::uint32_t firstSeed = 4294967293u;
    const std::int32_t runs = 6;
    const std::int32_t generations = 25;
    std::vector<std::vector<Sample>> expected;
    for (std::int32_t k = 0; k < runs; ++k)
        expected.push_back(SteppedByHand(Crowded, firstSeed + std::uint32_t(k), generations));

    for (const std::int32_t jobs : {1, 2, 3, 16}) {
        SCOPED_TRACE(jobs);
        std::vector<std::int32_t> order;
        std::vector<std::vector<Sample>> got;
        const BatchPlan plan{0, runs, jobs};
        EXPECT_TRUE(RunBatch(Repeated(Crowded, firstSeed, runs, generations), plan, [&](RecordedRun&& run) {
            order.push_back(run.start.run);
            EXPECT_EQ(run.start.seed, firstSeed + std::uint32_t(run.start.run));
            got.push_back(run.samples.Gathered());
            return true;
        }));
        EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_TRUE(got == expected);
    }
}

// A continued batch computes only its own runs, each as in the whole batch.
TEST(Batch, ABatchFromALaterRunHandsOverThoseRunsOnly)
{
    const Experiment experiment = Repeated(Crowded, 90, 7, 15);
    std::vector<RecordedRun> whole;
    ASSERT_TRUE(RunBatch(experiment, {0, 7, 2}, [&](RecordedRun&& run) {
        whole.push_back(std::move(run));
        return true;
    }));
    std::vector<std::int32_t> order;
    EXPECT_TRUE(RunBatch(experiment, {4, 7, 3}, [&](RecordedRun&& run) {
        order.push_back(run.start.run);
        EXPECT_EQ(run.samples.Gathered(), whole[static_cast<std::size_t>(run.start.run)].samples.Gathered());
        EXPECT_EQ(run.summary, whole[static_cast<std::size_t>(run.start.run)].summary);
        return true;
    }));
    EXPECT_EQ(order, (std::vector<std::int32_t>{4, 5, 6}));
}

TEST(Batch, RefusedRunStopsTheBatch)
{
    for (const std::int32_t jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        std::int32_t taken = 0;
        EXPECT_FALSE(RunBatch(Repeated(SimParams{}, 1, 200, 10), {0, 200, jobs}, [&taken](RecordedRun&& run) {
            ++taken;
            return run.start.run < 2;
        }));
        EXPECT_EQ(taken, 3);
    }
}

struct ThreadsCase {
    std::int32_t jobs;
    std::int32_t runs;
    std::int32_t cores;
    std::int32_t threads;
};

TEST(Batch, ThreadsAreCappedByTheRunsAndTheCores)
{
    const ThreadsCase cases[] = {
        {1, 100, 8, 1},
        {8, 100, 8, 8},
        {10000, 100, 2, 8},
        {10000, 3, 2, 3},
        {32, 1000, 8, 32},
        {33, 1000, 8, 32},
        {2147483647, 2147483647, 2, 8},
        {5, 1, 4, 1},
        {2147483647, 50, 0, 4},
        {4, 10, 1, 4},
    };
    for (const auto& [jobs, runs, cores, threads] : cases) {
        SCOPED_TRACE(::testing::Message() << jobs << " jobs, " << runs << " runs, " << cores << " cores");
        EXPECT_EQ(BatchThreads(jobs, runs, cores), threads);
    }
}

// Only the runs waiting for their turn are held: a batch of 2^31 - 1 runs
// starts at once and stops when asked.
TEST(Batch, HoldsOnlyTheRunsInFlight)
{
    std::int32_t taken = 0;
    EXPECT_FALSE(RunBatch(Repeated(SimParams{}, 1, 2147483647, 0), {0, 2147483647, 2},
                          [&taken](RecordedRun&&) { return ++taken < 5; }));
    EXPECT_EQ(taken, 5);
}

// Whether the taker or a worker notices first, the batch ends, and no run
// is handed over after the stop.
TEST(Batch, StopEndsTheBatchBetweenRuns)
{
    for (const std::int32_t stopAfter : {0, 1, 7}) {
        SCOPED_TRACE(stopAfter);
        std::atomic<std::int32_t> taken = 0;
        const bool complete = RunBatch(
            Repeated(Crowded, 11, 1000, 200), {0, 1000, 2},
            [&taken](RecordedRun&& run) {
                EXPECT_EQ(run.start.run, taken.load());
                ++taken;
                return true;
            },
            [&taken, stopAfter] { return taken.load() >= stopAfter; });
        EXPECT_FALSE(complete);
        EXPECT_EQ(taken.load(), stopAfter);
    }
}

// A stop asked for while the taker waits for a run reaches it through the
// workers: nothing else would wake it.
TEST(Batch, StopSeenOnlyByTheWorkersStillEndsTheBatch)
{
    std::atomic<int> asked = 0;
    // Asked by the taker once per run and by the workers once per
    // generation; past the first few asks only a worker can be asking.
    const bool complete = RunBatch(
        Repeated(Crowded, 11, 50, 1000), {0, 50, 2}, [](RecordedRun&&) { return true; },
        [&asked] { return ++asked > 20; });
    EXPECT_FALSE(complete);
}

// A thread-starting function that refuses, as a process limit would, every
// thread after the first `allowed`.
ThreadLauncher LimitedTo(std::int32_t allowed, std::int32_t& started)
{
    return [allowed, &started](std::function<void()> work) {
        if (started == allowed) throw std::system_error(EAGAIN, std::generic_category(), "pthread_create");
        ++started;
        return std::jthread(std::move(work));
    };
}

// A process limit on threads that leaves none: the failure reaches the
// caller with the thread it concerns, and no run is handed over.
TEST(Batch, NoThreadThatCanStartIsThrown)
{
    std::int32_t started = 0;
    std::int32_t taken = 0;
    try {
        RunBatch(
            Repeated(SimParams{}, 1, 100000, 50), {0, 100000, 4},
            [&taken](RecordedRun&&) { return ++taken > 0; }, {}, LimitedTo(0, started));
        ADD_FAILURE() << "the failure was not thrown";
    } catch (const std::system_error& failure) {
        EXPECT_EQ(failure.code(), std::errc::resource_unavailable_try_again);
        EXPECT_EQ(std::string(failure.what()).rfind("could not start worker thread 1 of 4: ", 0), 0u)
            << failure.what();
    }
    EXPECT_EQ(taken, 0);
}

// A limit that leaves some threads: the batch goes on with them, says so
// once before the first run, and hands over every run, in order, as a batch
// on all its threads would.
TEST(Batch, ThreadsThatStartedCarryTheBatchWhenALimitRefusesTheRest)
{
    const Experiment experiment = Repeated(Crowded, 60, 12, 20);
    std::vector<std::vector<Sample>> expected;
    ASSERT_TRUE(RunBatch(experiment, {0, 12, 4}, [&expected](RecordedRun&& run) {
        expected.push_back(run.samples.Gathered());
        return true;
    }));
    for (const std::int32_t allowed : {1, 3}) {
        SCOPED_TRACE(allowed);
        std::int32_t started = 0;
        std::vector<std::string> notes;
        std::vector<std::vector<Sample>> got;
        const bool complete = RunBatch(
            experiment, {0, 12, 4},
            [&](RecordedRun&& run) {
                EXPECT_EQ(notes.size(), 1u) << "the note comes before the first run";
                EXPECT_EQ(run.start.run, static_cast<std::int32_t>(got.size()));
                got.push_back(run.samples.Gathered());
                return true;
            },
            {}, LimitedTo(allowed, started), [&notes](const std::string& note) { notes.push_back(note); });
        EXPECT_TRUE(complete);
        EXPECT_EQ(started, allowed);
        EXPECT_TRUE(got == expected);
        EXPECT_EQ(notes,
                  (std::vector<std::string>{"could not start worker thread " + std::to_string(allowed + 1) +
                                            " of 4 (Resource temporarily unavailable); the batch goes on "
                                            "with " +
                                            std::to_string(allowed)}));
    }
}

// This process's resident memory now and at its peak, in kB, as
// /proc/self/status has them.
struct ResidentMemory {
    long now = -1;
    long peak = -1;
};

ResidentMemory Resident()
{
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) memory.now = std::stol(line.substr(6));
        if (line.starts_with("VmHWM:")) memory.peak = std::stol(line.substr(6));
    }
    return memory;
}

// Lets the peak start again from what is resident now (Linux 4.0 on).
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5" << std::flush;
    return static_cast<bool>(clear);
}

struct LongRunsCase {
    const char* name;
    std::string csv;
    const char* generations;
};

// A batch holds every run that waits for its turn, the one it is computing
// included. Held whole, a long run took memory without bound: its samples,
// and its rows again on their way to a progress file. Two runs of millions
// of generations, one thread, rows to a stream or kept beside a file: the
// batch's peak stays below 24 MB above what the process held before (8 MB
// here, 15 MB under AddressSanitizer), where it rose by 48 and 53 MB.
TEST(BatchProgram, LongRunsTakeBoundedMemory)
{
    const ScratchFolder folder;
    if (!ResetPeak() || Resident().peak < 0) GTEST_SKIP() << "no resetting of the peak memory here";
    const LongRunsCase cases[] = {
        {"rows to a stream", "/dev/null", "2000000"},
        {"rows kept beside a file", folder / "rows.csv", "800000"},
    };
    for (const auto& [name, csv, generations] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ResetPeak());
        const long before = Resident().now;
        const auto outcome = RunWith({"--seed", "1", "--runs", "2", "--jobs", "1", "--fish-pop", "0",
                                      "--shark-pop", "0", "--generations", generations, "--csv", csv});
        const long peak = Resident().peak;
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        EXPECT_LT(peak - before, 24 * 1024) << "kB above the " << before << " kB held before";
        std::filesystem::remove(folder / "rows.csv");
    }
}

// Runs longer than their share of memory spill into a file per thread and
// come back whole, in order, as the same runs held in memory: for one
// thread, and for threads that spill runs side by side. Only their share
// stays in memory, and the files go with the batch.
TEST(Batch, RunsPastTheirShareSpillAndComeBackWhole)
{
    const SimParams empty{.FishBeginPop = 0, .SharksBeginPop = 0};
    // Long enough to pass a run's share of memory: 4.8 MB of samples each.
    const Experiment experiment = Repeated(empty, 8, 4, 400000);
    std::vector<std::vector<Sample>> expected;
    ASSERT_TRUE(RunBatch(experiment, {0, 4, 2}, [&expected](RecordedRun&& run) {
        expected.push_back(run.samples.Gathered());
        return true;
    }));
    const ScratchFolder folder;
    const Console console{std::cout, std::cerr};
    OutputTarget rows("CSV", folder / "rows.csv", console);
    ASSERT_TRUE(rows.Open());
    for (const std::int32_t jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        std::atomic<int> opened = 0;
        std::vector<std::vector<Sample>> got;
        const bool complete = RunBatch(
            experiment, {0, 4, jobs},
            [&got](RecordedRun&& run) {
                EXPECT_LE(run.samples.MemoryBytes(), SpillFile::RunBytes);
                got.push_back(run.samples.Gathered());
                return true;
            },
            {}, {}, {},
            [&] {
                ++opened;
                return OpenSpillFile(rows);
            });
        EXPECT_TRUE(complete);
        EXPECT_EQ(opened.load(), jobs);
        EXPECT_TRUE(got == expected);
        EXPECT_EQ(Listing(folder / "").size(), 1u) << "only the output's temporary file is there";
    }
}

// A batch whose runs must spill and cannot says why, in one line, and
// fails (status 1): rows to a stream spill into $TMPDIR.
TEST(BatchProgram, ASpillFileThatCannotBeMadeFailsTheBatch)
{
    const ScratchFolder folder;
    const std::string missing = folder / "missing";
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ASSERT_EQ(::setenv("TMPDIR", missing.c_str(), 1), 0);
    const auto outcome = RunWith({"--seed", "1", "--runs", "2", "--jobs", "1", "--fish-pop", "0",
                                  "--shark-pop", "0", "--generations", "400000", "--csv", "/dev/null"});
    if (before) {
        ::setenv("TMPDIR", kept.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(outcome.status, ExitWriteFailed);
    EXPECT_EQ(outcome.err, "planet-pelik-sim: cannot make a temporary file in '" + missing +
                               "' for the runs waiting their turn: No such file or directory; the batch is "
                               "incomplete\n");
}

// The command line: bytes of the CSV and of the plot for several thread
// counts, and each run's rows against a single run of the program.
TEST(BatchProgram, OutputsAreTheSameBytesForEveryJobCount)
{
    const ScratchFolder folder;
    std::vector<std::string> csvs;
    std::vector<std::string> plots;
    for (const char* jobs : {"1", "2", "5"}) {
        const std::string csv = folder / (std::string("rows-") + jobs + ".csv");
        const std::string svg = folder / (std::string("plot-") + jobs + ".svg");
        const auto outcome = RunWith({"--seed", "40", "--runs", "5", "--generations", "30", "--jobs", jobs,
                                      "--csv", csv, "--svg", svg});
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        csvs.push_back(ReadFile(csv));
        plots.push_back(ReadFile(svg));
    }
    EXPECT_EQ(Lines(csvs[0]).size(), 1u + 5u * 31u);
    for (std::size_t i = 1; i < csvs.size(); ++i) {
        EXPECT_EQ(csvs[i], csvs[0]) << "jobs case " << i;
        EXPECT_EQ(plots[i], plots[0]) << "jobs case " << i;
    }
}

TEST(BatchProgram, RunKEqualsTheSingleRunWithSeedSPlusK)
{
    const std::uint32_t firstSeed = 4294967294u;
    const auto batch = RunWith({"--seed", std::to_string(firstSeed), "--runs", "4", "--generations", "12",
                                "--fish-pop", "900", "--jobs", "2"});
    ASSERT_EQ(batch.status, ExitDone) << batch.err;
    const auto rows = Lines(batch.out);
    ASSERT_FALSE(rows.empty());
    // A single run's rows are run 0's: the batch renumbers nothing else.
    std::vector<std::string> rebuilt;
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::string seed = std::to_string(firstSeed + std::uint32_t(k));
        const auto single = RunWith({"--seed", seed, "--generations", "12", "--fish-pop", "900"});
        ASSERT_EQ(single.status, ExitDone) << single.err;
        const auto singleRows = Lines(single.out);
        if (k == 0) rebuilt.push_back(singleRows[0]);
        for (std::size_t i = 1; i < singleRows.size(); ++i) {
            ASSERT_EQ(singleRows[i].rfind("0," + seed + ",", 0), 0u) << singleRows[i];
            rebuilt.push_back(std::to_string(k) + singleRows[i].substr(1));
        }
    }
    EXPECT_EQ(rows, rebuilt);
}

TEST(BatchProgram, ProgressCountsRunsOnATerminal)
{
    const ScratchFolder folder;
    const auto outcome = RunWith(
        {"--seed", "3", "--runs", "3", "--generations", "5", "--csv", folder / "rows.csv"}, false, true);
    EXPECT_EQ(outcome.status, ExitDone);
    EXPECT_NE(outcome.err.find("run 3 of 3"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace pelik::runner
