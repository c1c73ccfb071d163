// The sides the engine takes, the memory a world needs, and an ocean too
// large for the memory there is refused with its size and both amounts,
// before anything is made: in a child process whose address space is
// limited as `ulimit -v` limits it.

#include "sim/ocean_limits.h"

#include "sim/ocean_commands.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include "sim/scatter.h"

#include <chrono>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

namespace pelik {
namespace {

using namespace std::chrono_literals;

struct SideCase {
    OceanSize size;
    const char* problem;  // nullptr when the sides are fine
};

class Sides : public ::testing::TestWithParam<SideCase> {};

TEST_P(Sides, FromOneTo65535EachWay)
{
    const SideCase& c = GetParam();
    const auto problem = SideProblem(c.size);
    if (c.problem == nullptr) {
        EXPECT_FALSE(problem) << *problem;
        EXPECT_NO_THROW(RequireSides(c.size));
    } else {
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, c.problem);
        EXPECT_THROW(RequireSides(c.size), std::invalid_argument);
        EXPECT_THROW(OceanWorld{c.size}, std::invalid_argument);
        EXPECT_THROW(OceanGrid{c.size}, std::invalid_argument);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Sides,
    ::testing::Values(SideCase{{1, 1}, nullptr}, SideCase{{65535, 1}, nullptr}, SideCase{{1, 65535}, nullptr},
                      SideCase{{65535, 65535}, nullptr},
                      SideCase{{0, 5}, "the ocean's width must lie in 1..65535, got 0"},
                      SideCase{{5, 0}, "the ocean's height must lie in 1..65535, got 0"},
                      SideCase{{65536, 5}, "the ocean's width must lie in 1..65535, got 65536"},
                      SideCase{{5, 65536}, "the ocean's height must lie in 1..65535, got 65536"},
                      SideCase{{-1, -1}, "the ocean's width must lie in 1..65535, got -1"},
                      SideCase{{7, INT32_MIN}, "the ocean's height must lie in 1..65535, got -2147483648"}));

// The refusal names the size, what it needs and what there is.
TEST(OceanSizeProblem, NamesTheSizeTheNeedAndTheRoom)
{
    const OceanSize size{10000, 10000};
    const std::uint64_t needed = NeededBytes(size);
    const MemoryRoom tight{needed - 1, "this machine has available"};
    const auto problem = OceanSizeProblem(size, tight);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "an ocean of 10000 x 10000 cells needs " + MemoryText(needed) +
                            " of memory, more than the " + MemoryText(needed - 1) +
                            " this machine has available");
    EXPECT_FALSE(OceanSizeProblem(size, MemoryRoom{needed, "this machine has available"}));
    EXPECT_FALSE(OceanSizeProblem(size, std::nullopt));  // a system that tells of no limit
    EXPECT_EQ(OceanSizeProblem({0, 3}, MemoryRoom{needed, "x"}), SideProblem({0, 3}));
}

TEST(MemoryText, ReadsAsAPersonReadsIt)
{
    EXPECT_EQ(MemoryText(999), "999 bytes");
    EXPECT_EQ(MemoryText(1000), "1.0 kB");
    EXPECT_EQ(MemoryText(232640), "232.6 kB");
    EXPECT_EQ(MemoryText(999949), "999.9 kB");
    EXPECT_EQ(MemoryText(999950), "1.0 MB");
    EXPECT_EQ(MemoryText(2'260'000'000), "2.3 GB");
    EXPECT_EQ(MemoryText(98'765'432'109'876), "98.8 TB");
}

// What WorldBytes says is the address space a world takes, which is what
// `ulimit -v` limits: measured in a fresh process, where every array of the
// larger shapes is mapped on its own. What NeededBytes adds is the
// scatter's working memory.
class WorldMemory : public ::testing::TestWithParam<OceanSize> {};

TEST_P(WorldMemory, IsTheAddressSpaceTheWorldTakes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps memory of its own beside each allocation";
#endif
    const OceanSize size = GetParam();
    const testing::FinishedProgram run = testing::RunProgram(
        {PELIK_OCEAN_SIZE_PROBE, "measure", std::to_string(size.width), std::to_string(size.height)}, 120s);
    ASSERT_TRUE(run.Succeeded()) << run.out << run.err;
    const double mapped = std::stod(run.out);
    const auto said = static_cast<double>(WorldBytes(size));
    EXPECT_NEAR(mapped, said, 0.01 * said + (64 << 10)) << size.width << " x " << size.height;
    EXPECT_EQ(NeededBytes(size) - WorldBytes(size), ScatterWorkingBytes(size.Cells()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, WorldMemory,
                         ::testing::Values(OceanSize{1, 65535}, OceanSize{65535, 1}, OceanSize{1000, 1000},
                                           OceanSize{300, 3000}, OceanSize{3000, 300},
                                           OceanSize{2000, 2000}));

// Refused before anything is made, with the size and both amounts, and
// never a crash: under a limit of 1 GiB of address space, an ocean of
// 10000 x 10000 (about 2.3 GB) is refused by the check and by making it,
// while one of 2000 x 2000 is made, filled and stepped.
struct LimitedCase {
    const char* mode;
    OceanSize size;
    int status;
    const char* said;  // the start of what it says
};

class UnderAddressLimit : public ::testing::TestWithParam<LimitedCase> {};

TEST_P(UnderAddressLimit, RefusesWhatDoesNotFitAndMakesWhatDoes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not start under a limit of the address space";
#endif
    const LimitedCase& c = GetParam();
    const testing::FinishedProgram run = testing::RunProgram(
        {PELIK_OCEAN_SIZE_PROBE, c.mode, std::to_string(c.size.width), std::to_string(c.size.height)}, 120s,
        {.addressSpaceLimit = rlim_t{1} << 30});
    ASSERT_TRUE(run.end) << "still running after two minutes";
    EXPECT_EQ(run.end->signal, 0) << run.err;
    EXPECT_EQ(run.end->exitStatus, c.status) << run.out << run.err;
    EXPECT_EQ(run.out.rfind(c.said, 0), 0u) << run.out;
    if (c.status != 0) {
        EXPECT_NE(run.out.find("needs " + MemoryText(NeededBytes(c.size)) + " of memory, more than the "),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("this process may still take (ulimit -v)"), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OneGibibyte, UnderAddressLimit,
    ::testing::Values(LimitedCase{"check", {10000, 10000}, 1, "an ocean of 10000 x 10000 cells needs"},
                      LimitedCase{"make", {10000, 10000}, 2, "an ocean of 10000 x 10000 cells needs"},
                      LimitedCase{"make", {65535, 65535}, 2, "an ocean of 65535 x 65535 cells needs"},
                      LimitedCase{"check", {2000, 2000}, 0, "fits"},
                      LimitedCase{"make", {2000, 2000}, 0, "made, "}));

// Initialize with a size that cannot be made leaves the world as it was.
TEST(InitializeOcean, RefusedSizeLeavesTheWorldAsItWas)
{
    OceanWorld world;
    InitializeOcean(world, 5);
    PutInFish(world);
    const OceanGrid before = ToGrid(world.grids.CurrentView());
    const PriorityGrid priorities = world.priorities;
    const std::mt19937 random = world.random;
    EXPECT_THROW(InitializeOcean(world, 6, OceanSize{0, 10}), std::invalid_argument);
    EXPECT_EQ(world.Size(), DefaultOceanSize);
    EXPECT_TRUE(ToGrid(world.grids.CurrentView()) == before);
    EXPECT_TRUE(world.priorities == priorities);
    EXPECT_EQ(world.random, random);
}

}  // namespace
}  // namespace pelik
