#include "runner/batch_run.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace pelik::runner {
namespace {

// The finished runs waiting for their turn, and the bookkeeping the worker
// threads and the taking thread share. Workers may get only `runsAhead` runs
// ahead of the taker, so a slow run cannot make the waiting series pile up;
// only runs that have finished are held, never a slot for every run.
class RunQueue {
public:
    RunQueue(std::int32_t runs, std::int32_t runsAhead) : runs_(runs), runsAhead_(runsAhead) {}

    // The next run to compute, or nothing when the batch is over or stopped.
    std::optional<std::int32_t> Claim()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || claimed_ - taken_ < runsAhead_; });
        if (stopped_ || claimed_ == runs_) return std::nullopt;
        return claimed_++;
    }

    void Deliver(std::int32_t run, Series&& series)
    {
        {
            const std::lock_guard lock(mutex_);
            finished_.emplace(run, std::move(series));
        }
        changed_.notify_all();
    }

    // Waits for run `run` and hands it over, or nothing once stopped.
    std::optional<Series> Take(std::int32_t run)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || finished_.contains(run); });
        const auto found = finished_.find(run);
        if (found == finished_.end()) return std::nullopt;
        std::optional<Series> series = std::move(found->second);
        finished_.erase(found);
        ++taken_;
        lock.unlock();
        changed_.notify_all();
        return series;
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
    std::map<std::int32_t, Series> finished_;
    std::int32_t runs_;
    std::int32_t runsAhead_;
    std::int32_t claimed_ = 0;
    std::int32_t taken_ = 0;
    bool stopped_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> stopping_ = false;
};

// A stop asked for from outside also stops the queue, so that the taker,
// perhaps waiting for this very run, wakes up.
void ComputeRuns(const BatchPlan& plan, RunQueue& queue, const StopRequested& stop)
{
    try {
        while (const auto run = queue.Claim()) {
            const auto world = StartWorld(plan.params, SeedOfRun(plan.firstSeed, *run));
            Series series;
            const bool complete =
                RunGenerations(*world, plan.generations, [&](std::int32_t, const PopulationCount& count) {
                    series.push_back(count);
                    return !queue.Stopping() && !(stop && stop());
                });
            if (!complete) {
                queue.Stop();
                return;
            }
            queue.Deliver(*run, std::move(series));
        }
    } catch (...) {
        // Out of memory for a long series, most likely: the taker rethrows it.
        queue.Stop(std::current_exception());
    }
}

// How many runs the workers may be ahead of the taker: as many as 64 MB of
// waiting series hold, and never fewer than two per thread. Runs of one
// batch can differ several times over in cost, and a tight bound would
// leave threads idle behind a slow run. Each waiting run also costs its
// vector and its place in the map, which matters for short runs.
std::int32_t RunsAheadAllowed(const BatchPlan& plan, std::int32_t threads)
{
    constexpr std::int64_t WaitingBytes = std::int64_t{64} << 20;
    constexpr std::int64_t BytesPerWaitingRun = 128;
    const std::int64_t seriesBytes =
        std::int64_t{sizeof(PopulationCount)} * (std::int64_t{plan.generations} + 1) + BytesPerWaitingRun;
    const std::int64_t allowed = std::max(WaitingBytes / seriesBytes, 2 * std::int64_t{threads});
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(allowed, std::numeric_limits<std::int32_t>::max()));
}

bool TakeInOrder(const BatchPlan& plan, RunQueue& queue, const RunTaken& take, const StopRequested& stop)
{
    for (std::int32_t run = 0; run < plan.runs; ++run) {
        if (stop && stop()) return false;
        auto series = queue.Take(run);
        if (!series) return false;
        if (!take(run, std::move(*series))) return false;
    }
    return true;
}

// Starts the workers; if one cannot be started, those already running are
// stopped (they would otherwise wait for room in the queue for ever) and
// the failure is thrown with the thread it concerns.
void StartWorkers(std::vector<std::jthread>& workers, std::int32_t threads, RunQueue& queue,
                  const std::function<void()>& work, const WorkerStart& start)
{
    workers.reserve(static_cast<std::size_t>(threads));
    for (std::int32_t i = 0; i < threads; ++i) {
        try {
            workers.push_back(start ? start(work) : std::jthread(work));
        } catch (const std::system_error& failure) {
            queue.Stop();
            throw std::system_error(failure.code(), "could not start worker thread " + std::to_string(i + 1) +
                                                        " of " + std::to_string(threads));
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

std::int32_t BatchThreads(std::int32_t jobs, std::int32_t runs, std::int32_t cores)
{
    constexpr std::int64_t ThreadsPerCore = 4;
    const std::int64_t most = std::min<std::int64_t>(runs, ThreadsPerCore * std::max(cores, 1));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(jobs, 1, std::max<std::int64_t>(most, 1)));
}

bool RunBatch(const BatchPlan& plan, const RunTaken& take, const StopRequested& stop,
              const WorkerStart& start)
{
    const std::int32_t threads = BatchThreads(plan.jobs, plan.runs, UsableCores());
    RunQueue queue(plan.runs, RunsAheadAllowed(plan, threads));
    bool complete = false;
    {
        std::vector<std::jthread> workers;
        StartWorkers(
            workers, threads, queue, [&] { ComputeRuns(plan, queue, stop); }, start);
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

}  // namespace pelik::runner
