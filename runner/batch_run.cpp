#include "runner/batch_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pelik::runner {
namespace {

// The finished runs waiting for their turn, and the bookkeeping the worker
// threads and the taking thread share. Workers may get only `runsAhead` runs
// ahead of the taker, so a slow run cannot make the waiting series pile up.
class RunQueue {
public:
    RunQueue(std::int32_t runs, std::int32_t runsAhead)
        : finished_(static_cast<std::size_t>(runs)), runsAhead_(runsAhead)
    {
    }

    // The next run to compute, or nothing when the batch is over or stopped.
    std::optional<std::int32_t> Claim()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || claimed_ < taken_ + runsAhead_; });
        if (stopped_ || claimed_ == Runs()) return std::nullopt;
        return claimed_++;
    }

    void Deliver(std::int32_t run, Series&& series)
    {
        {
            const std::lock_guard lock(mutex_);
            finished_[static_cast<std::size_t>(run)] = std::move(series);
        }
        changed_.notify_all();
    }

    // Waits for run `run` and hands it over, or nothing once stopped.
    std::optional<Series> Take(std::int32_t run)
    {
        std::unique_lock lock(mutex_);
        auto& slot = finished_[static_cast<std::size_t>(run)];
        changed_.wait(lock, [&] { return stopped_ || slot.has_value(); });
        if (!slot) return std::nullopt;
        std::optional<Series> series = std::move(slot);
        slot.reset();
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
    std::int32_t Runs() const { return static_cast<std::int32_t>(finished_.size()); }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<Series>> finished_;
    std::int32_t runsAhead_;
    std::int32_t claimed_ = 0;
    std::int32_t taken_ = 0;
    bool stopped_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> stopping_ = false;
};

void ComputeRuns(const BatchPlan& plan, RunQueue& queue)
{
    try {
        while (const auto run = queue.Claim()) {
            const auto world = StartWorld(plan.params, SeedOfRun(plan.firstSeed, *run));
            Series series;
            const bool complete =
                RunGenerations(*world, plan.generations, [&](std::int32_t, const PopulationCount& count) {
                    series.push_back(count);
                    return !queue.Stopping();
                });
            if (!complete) return;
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
// leave threads idle behind a slow run.
std::int32_t RunsAheadAllowed(const BatchPlan& plan, std::int32_t threads)
{
    constexpr std::int64_t WaitingBytes = std::int64_t{64} << 20;
    const std::int64_t seriesBytes =
        std::int64_t{sizeof(PopulationCount)} * (std::int64_t{plan.generations} + 1);
    const std::int64_t allowed = std::max(WaitingBytes / seriesBytes, 2 * std::int64_t{threads});
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(allowed, std::numeric_limits<std::int32_t>::max()));
}

bool TakeInOrder(const BatchPlan& plan, RunQueue& queue, const RunTaken& take)
{
    for (std::int32_t run = 0; run < plan.runs; ++run) {
        auto series = queue.Take(run);
        if (!series) return false;
        if (!take(run, std::move(*series))) return false;
    }
    return true;
}

}  // namespace

bool RunBatch(const BatchPlan& plan, const RunTaken& take)
{
    const std::int32_t threads = std::clamp(plan.jobs, 1, std::max(plan.runs, 1));
    RunQueue queue(plan.runs, RunsAheadAllowed(plan, threads));
    bool complete = false;
    {
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<std::size_t>(threads));
        for (std::int32_t i = 0; i < threads; ++i) workers.emplace_back([&] { ComputeRuns(plan, queue); });
        try {
            complete = TakeInOrder(plan, queue, take);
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
