#pragma once

// The samples of one run, in the order they were taken. A batch holds each
// run until its turn comes to be written, the run it is still computing
// included; held whole, a long run would take memory without bound (12
// bytes a generation). So a batch given somewhere to spill keeps in memory
// only the first samples of each run, as much as a share of memory allows,
// and appends the rest to a temporary file of its worker thread, from
// which they are read back when the run is written.

#include "experiment/run_record.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace pelik::experiment {

// Opens a new temporary file for samples that do not fit in memory, for
// reading and writing, and already without a name, so that nothing is
// left of it however the process ends. Returns its descriptor; throws
// std::system_error when it cannot.
using SpillOpener = std::function<int()>;

// The memory the samples of a batch's runs may take together, shared by its
// threads.
class SampleBudget {
public:
    explicit SampleBudget(std::int64_t bytes) : left_(bytes) {}
    // Takes `bytes` of what is left; false, taking nothing, when too little is.
    bool Take(std::int64_t bytes);
    void GiveBack(std::int64_t bytes) { left_.fetch_add(bytes, std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> left_;
};

// Where the samples of one worker thread's runs go once they outgrow their
// share of memory: a file opened at the first that does, to which only
// that thread appends, so that each run's spilled samples lie together.
// The series that hold a part of it keep it, beyond the thread's end.
class SpillFile {
public:
    // The most memory one run's samples take before the rest is spilled.
    static constexpr std::int64_t RunBytes = std::int64_t{4} << 20;

    SpillFile(std::shared_ptr<SampleBudget> budget, SpillOpener open);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    SampleBudget& Budget() { return *budget_; }
    // Appends the samples; returns where they start. Throws
    // std::system_error when they cannot be written.
    std::uint64_t Append(std::span<const Sample> samples);
    // Reads samples back from `at`, filling `into`; throws as Append.
    void Read(std::uint64_t at, std::span<Sample> into) const;
    // Frees the disk space of samples no longer needed, where the file
    // system can; the file's space goes with it at the end in any case.
    void Release(std::uint64_t at, std::uint64_t count);

private:
    std::shared_ptr<SampleBudget> budget_;
    SpillOpener open_;
    int descriptor_ = -1;
    std::uint64_t end_ = 0;
};

class SampleSeries {
public:
    // Samples taken together before they are spilled: 96 kB.
    static constexpr std::size_t SpilledTogether = 4096;

    // Every sample in memory.
    SampleSeries() = default;
    // The first samples in memory, as much as the file's budget and
    // SpillFile::RunBytes allow, and the rest in the file.
    explicit SampleSeries(std::shared_ptr<SpillFile> spill) : spill_(std::move(spill)) {}
    ~SampleSeries();
    SampleSeries(SampleSeries&& other) noexcept;
    SampleSeries& operator=(SampleSeries&& other) noexcept;
    SampleSeries(const SampleSeries&) = delete;
    SampleSeries& operator=(const SampleSeries&) = delete;

    void Add(const Sample& sample);
    // Writes what waits to be spilled, once the run is over, and lets go of
    // the memory it took.
    void Finish();

    std::int64_t Size() const;
    // The bytes of memory the samples hold.
    std::int64_t MemoryBytes() const;

    // Hands the samples over in order, in parts; throws std::system_error
    // when spilled ones cannot be read back.
    void ForEachPart(const std::function<void(std::span<const Sample> part)>& take) const;
    template <typename Take>
    void ForEach(Take&& take) const
    {
        ForEachPart([&take](std::span<const Sample> part) {
            for (const Sample& sample : part) take(sample);
        });
    }
    // Every sample, in memory.
    std::vector<Sample> Gathered() const;

private:
    bool MayGrow();
    void Spill();
    void Drop() noexcept;

    std::shared_ptr<SpillFile> spill_;
    std::vector<Sample> head_;    // the first samples, in memory
    std::int64_t heldBytes_ = 0;  // of head_'s room, taken from the budget
    bool spilling_ = false;
    std::uint64_t spilledAt_ = 0;
    std::uint64_t spilled_ = 0;
    std::vector<Sample> waiting_;  // to be spilled together
};

}  // namespace pelik::experiment
