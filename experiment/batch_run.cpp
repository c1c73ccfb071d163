#include "experiment/batch_run.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace pelik::experiment {
namespace {

// The finished runs waiting for their turn, and the bookkeeping the worker
// threads and the taking thread share. Workers may get only `runsAhead` runs
// ahead of the taker, so a slow run cannot make the waiting series pile up;
// only runs that have finished are held, never a slot for every run.
class RunQueue {
public:
    RunQueue(const BatchPlan& plan, std::int32_t runsAhead)
        : claimed_(plan.firstRun), endRun_(plan.endRun), runsAhead_(runsAhead), taken_(plan.firstRun)
    {
    }

    // The next run to compute, or nothing when the batch is over or stopped.
    std::optional<std::int32_t> Claim()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || claimed_ - taken_ < runsAhead_; });
        if (stopped_ || claimed_ == endRun_) return std::nullopt;
        return claimed_++;
    }

    void Deliver(RecordedRun&& run)
    {
        {
            const std::lock_guard lock(mutex_);
            finished_.emplace(run.start.run, std::move(run));
        }
        changed_.notify_all();
    }

    // Waits for run `run` and hands it over, or nothing once stopped.
    std::optional<RecordedRun> Take(std::int32_t run)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || finished_.contains(run); });
        const auto found = finished_.find(run);
        if (found == finished_.end()) return std::nullopt;
        std::optional<RecordedRun> taken = std::move(found->second);
        finished_.erase(found);
        ++taken_;
        lock.unlock();
        changed_.notify_all();
        return taken;
    }

    void Stop(std::exception_ptr failure = nullptr)
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
            if (failure && !failure_) failure_ = failure;
        }
        stopping_.store(true, std::memory_order_relaxed);
        changed_.notify_all();
    }

    // Read between generations, so it takes no lock.
    bool Stopping() const { return stopping_.load(std::memory_order_relaxed); }

    std::exception_ptr Failure()
    {
        const std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::int32_t, RecordedRun> finished_;
    std::int32_t claimed_;
    std::int32_t endRun_;
    std::int32_t runsAhead_;
    std::int32_t taken_;
    bool stopped_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> stopping_ = false;
};

// The memory the samples of the runs waiting for their turn may take.
constexpr std::int64_t WaitingBytes = std::int64_t{64} << 20;

// A stop asked for from outside also stops the queue, so that the taker,
// perhaps waiting for this very run, wakes up. One world serves every run
// of the thread: a new one per run is, where the allocator maps large
// blocks afresh each time (under Dask's workers, say), 70 pages faulted in
// per run, 7 % of a run's time. So does one spill file, when there is a
// place for them.
void ComputeRuns(const Experiment& experiment, RunQueue& queue, const StopRequested& stop,
                 const std::shared_ptr<SampleBudget>& budget, const SpillOpener& spill)
{
    try {
        const auto world = std::make_unique<OceanWorld>();
        const auto file = spill ? std::make_shared<SpillFile>(budget, spill) : nullptr;
        while (const auto run = queue.Claim()) {
            auto recorded = ComputeRun(
                experiment, *run, *world, [&] { return queue.Stopping() || (stop && stop()); }, file);
            if (!recorded) {
                queue.Stop();
                return;
            }
            queue.Deliver(std::move(*recorded));
        }
    } catch (...) {
        // Out of memory for a long series, most likely: the taker rethrows it.
        queue.Stop(std::current_exception());
    }
}

// How many runs the workers may be ahead of the taker: as many as 64 MB of
// waiting samples (and their spatial measures) hold, and never fewer than two per thread. Runs of one
// batch can differ several times over in cost, and a tight bound would
// leave threads idle behind a slow run. Each waiting run also costs its
// vector and its place in the map, which matters for short runs.
std::int32_t RunsAheadAllowed(const Recording& recording, std::int32_t threads)
{
    constexpr std::int64_t BytesPerWaitingRun = 256;
    const std::int64_t samples = std::int64_t{recording.generations} / std::max(recording.every, 1) + 2;
    // A spatial sample holds its two correlations beside its counts.
    const std::int64_t spatialBytes =
        recording.spatial
            ? std::int64_t{sizeof(SpatialSample)} +
                  2 * std::int64_t{sizeof(double)} * recording.maxDistance.value_or(DefaultMaxDistance)
            : 0;
    const std::int64_t seriesBytes =
        (std::int64_t{sizeof(Sample)} + spatialBytes) * samples + BytesPerWaitingRun;
    const std::int64_t allowed = std::max(WaitingBytes / seriesBytes, 2 * std::int64_t{threads});
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(allowed, std::numeric_limits<std::int32_t>::max()));
}

bool TakeInOrder(const BatchPlan& plan, RunQueue& queue, const RunTaken& take, const StopRequested& stop)
{
    for (std::int32_t run = plan.firstRun; run < plan.endRun; ++run) {
        if (stop && stop()) return false;
        auto recorded = queue.Take(run);
        if (!recorded) return false;
        if (!take(std::move(*recorded))) return false;
    }
    return true;
}

// Starts the workers. When a process limit refuses one, the batch goes on
// with those already running, and the note says so; when it refuses the
// first, or anything else fails, those already running are stopped (they
// would otherwise wait for room in the queue for ever) and the failure is
// thrown with the thread it concerns.
void StartWorkers(std::vector<std::jthread>& workers, std::int32_t threads, RunQueue& queue,
                  const std::function<void()>& work, const ThreadLauncher& launch,
                  const ThreadsShort& shortOf)
{
    workers.reserve(static_cast<std::size_t>(threads));
    for (std::int32_t i = 0; i < threads; ++i) {
        try {
            workers.push_back(launch ? launch(work) : std::jthread(work));
        } catch (const std::system_error& failure) {
            const std::string which =
                "worker thread " + std::to_string(i + 1) + " of " + std::to_string(threads);
            if (i == 0) {
                queue.Stop();
                throw std::system_error(failure.code(), "could not start " + which);
            }
            if (shortOf)
                shortOf("could not start " + which + " (" + failure.code().message() +
                        "); the batch goes on with " + std::to_string(i));
            return;
        } catch (...) {
            queue.Stop();
            throw;
        }
    }
}

}  // namespace

std::int32_t UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

std::int32_t BatchThreads(std::int32_t asked, std::int32_t runs, std::int32_t cores)
{
    constexpr std::int64_t ThreadsPerCore = 4;
    const std::int64_t most = std::min<std::int64_t>(runs, ThreadsPerCore * std::max(cores, 1));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(asked, 1, std::max<std::int64_t>(most, 1)));
}

bool RunBatch(const Experiment& experiment, const BatchPlan& plan, const RunTaken& take,
              const StopRequested& stop, const ThreadLauncher& launch, const ThreadsShort& shortOf,
              const SpillOpener& spill)
{
    const std::int32_t threads = BatchThreads(plan.threads, plan.Runs(), UsableCores());
    RunQueue queue(plan, RunsAheadAllowed(experiment.recording, threads));
    const auto budget = std::make_shared<SampleBudget>(WaitingBytes);
    bool complete = false;
    {
        std::vector<std::jthread> workers;
        StartWorkers(
            workers, threads, queue, [&] { ComputeRuns(experiment, queue, stop, budget, spill); }, launch,
            shortOf);
        try {
            complete = TakeInOrder(plan, queue, take, stop);
        } catch (...) {
            queue.Stop();
            throw;
        }
        // Also wakes workers waiting for room, so that they end.
        queue.Stop();
    }
    if (const auto failure = queue.Failure()) std::rethrow_exception(failure);
    return complete;
}

}  // namespace pelik::experiment
