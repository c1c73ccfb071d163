/*
 * Keeps one run's samples in order across three places: a head in memory, a stretch of a temporary
 * file, and a short tail waiting to be written there. Samples go to the head until it is full and
 * may not grow, and from then on through the tail to the file, so reading head, file and tail in
 * turn gives back the original order. Series share a budget through their spill file, and each
 * returns its share and frees its stretch of the file when destroyed or assigned over.
 */
#include "experiment/sample_series.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace pelik::experiment {
namespace {

constexpr std::int64_t SampleBytes = sizeof(Sample);

[[noreturn]] void Throw(int error, const char* what)
{
    throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

bool SampleBudget::Take(std::int64_t bytes)
{
    std::int64_t left = left_.load(std::memory_order_relaxed);
    do {
        // A failed exchange reloads left, so the amount is tested again against what other threads
        // have left, and the budget cannot be overdrawn by Take. Relaxed order is enough because
        // the counter publishes no other data.
        if (left < bytes) return false;
    } while (!left_.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed));
    return true;
}

SpillFile::SpillFile(std::shared_ptr<SampleBudget> budget, SpillOpener open)
    : budget_(std::move(budget)), open_(std::move(open))
{
}

SpillFile::~SpillFile()
{
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::uint64_t SpillFile::Append(std::span<const Sample> samples)
{
    // Opened at the first append, so a worker whose runs all fit in memory makes no file.
    if (descriptor_ < 0) descriptor_ = open_();
    const std::uint64_t at = end_;
    const auto* bytes = reinterpret_cast<const char*>(samples.data());
    std::size_t left = samples.size_bytes();
    auto offset = static_cast<off_t>(at * SampleBytes);
    while (left > 0) {
        const ssize_t written = ::pwrite(descriptor_, bytes, left, offset);
        // An interrupted call wrote nothing and is repeated as it was; a short write moves the
        // pointers on and the loop writes the rest.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) Throw(errno, "could not write the runs waiting their turn to a temporary file");
        bytes += written;
        offset += written;
        left -= static_cast<std::size_t>(written);
    }
    // Moved only once everything is written: after a failure the next append starts at the same
    // place and overwrites the partial data. Positions count samples, not bytes.
    end_ += samples.size();
    return at;
}

void SpillFile::Read(std::uint64_t at, std::span<Sample> into) const
{
    auto* bytes = reinterpret_cast<char*>(into.data());
    std::size_t left = into.size_bytes();
    auto offset = static_cast<off_t>(at * SampleBytes);
    while (left > 0) {
        const ssize_t got = ::pread(descriptor_, bytes, left, offset);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before the span was full. It sets no errno, so EIO is
        // reported, and without this case the loop would never end.
        if (got <= 0)
            Throw(got < 0 ? errno : EIO,
                  "could not read back the runs waiting their turn from a temporary file");
        bytes += got;
        offset += got;
        left -= static_cast<std::size_t>(got);
    }
}

// A file system that cannot punch holes keeps the space until the file
// is closed: only the disk pays, never the memory.
void SpillFile::Release(std::uint64_t at, std::uint64_t count)
{
    // A hole changes neither the file's length nor other positions, so end_ and the starts held by
    // other series stay valid.
    if (count == 0 || descriptor_ < 0) return;
    (void)::fallocate(descriptor_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                      static_cast<off_t>(at * SampleBytes), static_cast<off_t>(count * SampleBytes));
}

SampleSeries::~SampleSeries() { Drop(); }

// The moved-from series is left with a null spill_ and zero counts, so its destructor gives
// nothing back a second time.
SampleSeries::SampleSeries(SampleSeries&& other) noexcept
    : spill_(std::move(other.spill_)),
      head_(std::move(other.head_)),
      heldBytes_(std::exchange(other.heldBytes_, 0)),
      spilling_(std::exchange(other.spilling_, false)),
      spilledAt_(std::exchange(other.spilledAt_, 0)),
      spilled_(std::exchange(other.spilled_, 0)),
      waiting_(std::move(other.waiting_))
{
}

SampleSeries& SampleSeries::operator=(SampleSeries&& other) noexcept
{
    if (this == &other) return *this;
    // Must come before spill_ is replaced, because the old share and the old stretch belong to the
    // old file.
    Drop();
    spill_ = std::move(other.spill_);
    head_ = std::move(other.head_);
    heldBytes_ = std::exchange(other.heldBytes_, 0);
    spilling_ = std::exchange(other.spilling_, false);
    spilledAt_ = std::exchange(other.spilledAt_, 0);
    spilled_ = std::exchange(other.spilled_, 0);
    waiting_ = std::move(other.waiting_);
    return *this;
}

void SampleSeries::Add(const Sample& sample)
{
    // The budget is asked only when the head is full, not for every sample. Once refused, the
    // series spills for good: going back to the head would put later samples before those in the
    // file.
    if (spill_ && !spilling_ && head_.size() == head_.capacity() && !MayGrow()) {
        spilling_ = true;
        waiting_.reserve(SpilledTogether);
    }
    if (!spilling_) {
        head_.push_back(sample);
        return;
    }
    waiting_.push_back(sample);
    if (waiting_.size() == SpilledTogether) Spill();
}

// Doubles the room in memory when the run's share and the batch's budget
// allow, as a vector would grow by itself.
bool SampleSeries::MayGrow()
{
    // Room goes 1, 2, 4 and so on. Only the difference is taken from the budget: growing from 1024
    // to 2048 samples takes 1024 samples' worth, as heldBytes_ already covers the rest.
    const std::size_t room = std::max<std::size_t>(2 * head_.capacity(), 1);
    const auto bytes = static_cast<std::int64_t>(room) * SampleBytes;
    if (bytes > SpillFile::RunBytes || !spill_->Budget().Take(bytes - heldBytes_)) return false;
    head_.reserve(room);
    heldBytes_ = bytes;
    return true;
}

// Only this run's worker appends to its file, one run at a time, so the
// spilled samples follow each other.
void SampleSeries::Spill()
{
    const std::uint64_t at = spill_->Append(waiting_);
    if (spilled_ == 0) spilledAt_ = at;
    spilled_ += waiting_.size();
    waiting_.clear();
}

void SampleSeries::Finish()
{
    if (!waiting_.empty()) Spill();
    // Assigning {} would keep the room.
    waiting_ = std::vector<Sample>();
}

std::int64_t SampleSeries::Size() const
{
    return static_cast<std::int64_t>(head_.size() + spilled_ + waiting_.size());
}

std::int64_t SampleSeries::MemoryBytes() const
{
    return static_cast<std::int64_t>(head_.capacity() + waiting_.capacity()) * SampleBytes;
}

void SampleSeries::ForEachPart(const std::function<void(std::span<const Sample> part)>& take) const
{
    if (!head_.empty()) take(head_);
    if (spilled_ > 0) {
        // With 10000 spilled samples, the parts read hold 4096, 4096 and 1808, all through this
        // one buffer, so a part is valid only during the call that receives it.
        std::vector<Sample> part(std::min<std::uint64_t>(spilled_, SpilledTogether));
        for (std::uint64_t done = 0; done < spilled_;) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(part.size(), spilled_ - done));
            spill_->Read(spilledAt_ + done, std::span(part.data(), count));
            take(std::span<const Sample>(part.data(), count));
            done += count;
        }
    }
    if (!waiting_.empty()) take(waiting_);
}

std::vector<Sample> SampleSeries::Gathered() const
{
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(Size()));
    ForEachPart([&samples](std::span<const Sample> part) {
        samples.insert(samples.end(), part.begin(), part.end());
    });
    return samples;
}

void SampleSeries::Drop() noexcept
{
    // Without a file nothing was taken from a budget. The head and the tail are left alone, since
    // both callers destroy or replace them next.
    if (!spill_) return;
    spill_->Budget().GiveBack(heldBytes_);
    heldBytes_ = 0;
    spill_->Release(spilledAt_, spilled_);
    spilled_ = 0;
}

}  // namespace pelik::experiment
