// A run's samples past their share of memory wait in a spill file and come
// back whole and in order; the memory they hold stays within the share,
// what they took of a batch's budget is given back, a spilled run's disk
// space is freed, and a file that cannot be written or read back is thrown
// as the error it is.

#include "experiment/sample_series.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace pelik::experiment {
namespace {

// Distinct samples, so that one out of place shows.
std::vector<Sample> Numbered(std::int32_t count)
{
    std::vector<Sample> samples;
    for (std::int32_t k = 0; k < count; ++k) samples.push_back({k, {k * 7 % 1000, k % 13}});
    return samples;
}

// A new file without a name in the tests' folder; `opened` counts them, and
// `kept` keeps a second descriptor of the last one, to look at it.
SpillOpener TemporaryFiles(int& opened, int& kept)
{
    return [&opened, &kept] {
        std::string path = ::testing::TempDir() + "pelik-spill-XXXXXX";
        const int descriptor = ::mkstemp(path.data());
        if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "mkstemp");
        ::unlink(path.c_str());
        ++opened;
        if (kept >= 0) ::close(kept);
        kept = ::dup(descriptor);
        return descriptor;
    };
}

SampleSeries Filled(std::shared_ptr<SpillFile> spill, const std::vector<Sample>& samples)
{
    SampleSeries series = spill ? SampleSeries(std::move(spill)) : SampleSeries();
    for (const Sample& sample : samples) series.Add(sample);
    series.Finish();
    return series;
}

struct ShareCase {
    const char* name;
    std::int64_t budget;    // of the batch
    std::int32_t samples;   // of the run
    std::int64_t mostHeld;  // bytes in memory at most
    bool spilled;
};

TEST(SampleSeries, SamplesPastTheirShareAreSpilledAndComeBackInOrder)
{
    const ShareCase cases[] = {
        {"no budget", 0, 10000, 0, true},
        {"a budget of 1 MB", 1 << 20, 1000000, 1 << 20, true},
        {"the run's own share", std::int64_t{64} << 20, 1000000, SpillFile::RunBytes, true},
        {"within the share", std::int64_t{64} << 20, 1000, 1024 * std::int64_t{sizeof(Sample)}, false},
        {"an empty run", 0, 0, 0, false},
    };
    for (const auto& [name, budget, count, mostHeld, spilled] : cases) {
        SCOPED_TRACE(name);
        int opened = 0;
        int kept = -1;
        const auto shared = std::make_shared<SampleBudget>(budget);
        const std::vector<Sample> samples = Numbered(count);
        {
            const SampleSeries series =
                Filled(std::make_shared<SpillFile>(shared, TemporaryFiles(opened, kept)), samples);
            EXPECT_EQ(series.Size(), count);
            EXPECT_LE(series.MemoryBytes(), mostHeld);
            EXPECT_EQ(opened, spilled ? 1 : 0);
            EXPECT_TRUE(series.Gathered() == samples);
            std::int64_t parts = 0;
            series.ForEachPart([&parts](std::span<const Sample> part) { parts += std::ssize(part); });
            EXPECT_EQ(parts, count);
        }
        // Gone, the series gives back its memory and, where the file system
        // can punch holes, the disk space of what it spilled.
        EXPECT_TRUE(shared->Take(budget));
        if (kept >= 0) {
            struct stat status {};
            ASSERT_EQ(::fstat(kept, &status), 0);
            const bool punches = ::fallocate(kept, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, 1) == 0;
            if (punches) {
                EXPECT_LT(status.st_blocks * 512, 64 * 1024) << "the spilled samples' space was kept";
            }
            ::close(kept);
        }
    }
}

// Moved, a series still gives back its share once, when the last holder goes.
TEST(SampleSeries, AMovedSeriesGivesItsShareBackOnce)
{
    int opened = 0;
    int kept = -1;
    constexpr std::int64_t Budget = 1 << 20;
    const auto shared = std::make_shared<SampleBudget>(Budget);
    const auto spill = std::make_shared<SpillFile>(shared, TemporaryFiles(opened, kept));
    const std::vector<Sample> samples = Numbered(200000);
    {
        SampleSeries first = Filled(spill, samples);
        SampleSeries second = std::move(first);
        SampleSeries third;
        third = std::move(second);
        EXPECT_FALSE(shared->Take(Budget)) << "the share was given back while held";
        EXPECT_TRUE(third.Gathered() == samples);
    }
    EXPECT_TRUE(shared->Take(Budget));
    if (kept >= 0) ::close(kept);
}

struct BrokenFileCase {
    const char* name;
    std::function<int()> open;
    std::string error;  // thrown from Add, or else from the reading back
    bool onWriting;
};

TEST(SampleSeries, AFileThatFailsThrowsItsError)
{
    const BrokenFileCase cases[] = {
        {"cannot be made",
         []() -> int { throw std::system_error(EACCES, std::generic_category(), "cannot make it"); },
         "cannot make it: Permission denied", true},
        {"a full disk", [] { return ::open("/dev/full", O_RDWR | O_CLOEXEC); },
         "could not write the runs waiting their turn to a temporary file: No space left on device", true},
        {"cannot be read back",
         [] {
             std::string path = ::testing::TempDir() + "pelik-spill-XXXXXX";
             const int descriptor = ::mkstemp(path.data());
             ::unlink(path.c_str());
             const int writeOnly = ::open(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), O_WRONLY);
             ::close(descriptor);
             return writeOnly;
         },
         "could not read back the runs waiting their turn from a temporary file: Bad file descriptor", false},
    };
    for (const auto& [name, open, error, onWriting] : cases) {
        SCOPED_TRACE(name);
        if (std::string(name) == "a full disk" && ::access("/dev/full", W_OK) != 0) continue;
        const auto spill = std::make_shared<SpillFile>(std::make_shared<SampleBudget>(0), open);
        try {
            const SampleSeries series = Filled(spill, Numbered(10000));
            EXPECT_FALSE(onWriting) << "nothing was thrown on writing";
            (void)series.Gathered();
            ADD_FAILURE() << "nothing was thrown";
        } catch (const std::system_error& failure) {
            EXPECT_EQ(failure.what(), error);
        }
    }
}

}  // namespace
}  // namespace pelik::experiment
