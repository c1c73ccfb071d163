// Oceans of other sizes through the runner: a run is the engine's at that
// size, sizes are swept like any parameter, saved states carry them, a
// hand-drawn ocean is placed in one, pictures are drawn at any size, and
// an ocean that cannot be made is refused before anything is written.

#include "experiment/ocean_png.h"
#include "experiment/world_state.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "tests/runner/runner_test_support.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using testing::Lines;
using testing::Listing;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// The last row's counts, as "fish,sharks".
std::string LastCounts(const std::string& rows)
{
    const std::string last = Lines(rows).back();
    const auto sharks = last.rfind(',');
    return last.substr(last.rfind(',', sharks - 1) + 1);
}

// The engine's own world of that size, filled and stepped as the runner's run is.
std::string EngineCounts(std::uint32_t seed, OceanSize size, int generations)
{
    OceanWorld world(size);
    InitializeOcean(world, seed);
    PutInFish(world);
    PutInSharks(world);
    for (int k = 0; k < generations; ++k) StepGeneration(world);
    const PopulationCount count = CountPopulation(world);
    return std::to_string(count.fish) + "," + std::to_string(count.sharks);
}

TEST(OceanSize, RunIsTheEnginesAtThatSizeAndItsRowsNameIt)
{
    const struct {
        const char* width;
        const char* height;
        OceanSize size;
    } cases[] = {{"7", "13", {7, 13}}, {"1", "50", {1, 50}}, {"250", "40", {250, 40}}, {"100", "100", {}}};
    for (const auto& [width, height, size] : cases) {
        SCOPED_TRACE(std::string(width) + " x " + height);
        const auto outcome =
            RunWith({"--seed", "3", "--generations", "40", "--width", width, "--height", height});
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        const std::vector<std::string> rows = Lines(outcome.out);
        EXPECT_EQ(rows[1].rfind("0,3,150,5,90,10,10," + std::string(width) + "," + height + ",0,", 0), 0u);
        EXPECT_EQ(LastCounts(outcome.out), EngineCounts(3, size, 40));
    }
}

TEST(OceanSize, SidesAreSweptLikeParametersAndNamedInTheLegend)
{
    const ScratchFolder folder;
    const auto outcome = RunWith({"--seed", "4", "--generations", "5", "--width", "10,20", "--height", "8",
                                  "--runs", "2", "--svg", folder / "plot.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    for (const std::string& row : Lines(outcome.out)) {
        if (row.starts_with("run")) continue;
        const bool first = row[0] == '0' || row[0] == '1';
        EXPECT_NE(row.find(first ? ",10,8," : ",20,8,"), std::string::npos) << row;
    }
    const std::string plot = ReadFile(folder / "plot.svg");
    EXPECT_NE(plot.find(">width 10<"), std::string::npos);
    EXPECT_NE(plot.find("width 10,20, height 8"), std::string::npos);
    // At 100 x 100 the title says nothing of the size, as it always said.
    const auto plain = RunWith({"--seed", "4", "--generations", "5", "--svg", folder / "plain.svg"});
    ASSERT_EQ(plain.status, ExitDone);
    EXPECT_EQ(ReadFile(folder / "plain.svg").find("width 100"), std::string::npos);
}

// What cannot be an ocean, or cannot be one here, is refused at once, and
// nothing is written.
TEST(OceanSize, SidesOutOfRangeAndOceansTooLargeAreRefusedWritingNothing)
{
    const ScratchFolder folder;
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--width", "0"}, "--width takes 1..65535, got 0"},
        {{"--height", "65536"}, "--height takes 1..65535, got 65536"},
        {{"--width", "10,-1"}, "--width takes 1..65535, got -1"},
        {{"--width", "65535", "--height", "65535"}, "an ocean of 65535 x 65535 cells needs "},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(said);
        std::vector<std::string> command = args;
        command.insert(command.end(), {"--csv", folder / "rows.csv"});
        const auto outcome = RunWith(command);
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.err.rfind("planet-pelik-sim: " + said, 0), 0u) << outcome.err;
        EXPECT_EQ(Lines(outcome.err).size(), 1u);
        EXPECT_TRUE(Listing(folder / "").empty());
    }
}

// Under `ulimit -v` the process may take less than the machine has: the
// refusal says so, instead of the allocation failing part way.
TEST(OceanSize, OceanBeyondTheProcesssAddressSpaceIsRefused)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, which a ulimit -v would refuse";
#endif
    const ScratchFolder folder;
    const auto runner = pelik::testing::RunProgram(
        {PELIK_RUNNER_PATH, "--width", "20000", "--height", "20000", "--csv", folder / "rows.csv"},
        std::chrono::minutes(1), {.addressSpaceLimit = rlim_t{2} << 30});
    ASSERT_TRUE(runner.end);
    EXPECT_EQ(runner.end->exitStatus, ExitBadInput);
    EXPECT_NE(runner.err.find("an ocean of 20000 x 20000 cells needs "), std::string::npos) << runner.err;
    EXPECT_NE(runner.err.find("(ulimit -v)"), std::string::npos) << runner.err;
    EXPECT_TRUE(Listing(folder / "").empty());
}

// A saved state holds its ocean's size: going on from it continues the run
// exactly, and it brings its size as it brings its other parameters.
TEST(OceanSize, SavedStateCarriesItsSizeAndGoesOnExactly)
{
    const ScratchFolder folder;
    const std::vector<std::string> size{"--width", "31", "--height", "17"};
    std::vector<std::string> first{"--seed",           "9",     "--generations",     "12", "--save-state",
                                   folder / "s.state", "--csv", folder / "first.csv"};
    first.insert(first.end(), size.begin(), size.end());
    ASSERT_EQ(RunWith(first).status, ExitDone);
    const std::vector<std::string> lines = Lines(ReadFile(folder / "s.state"));
    EXPECT_EQ(lines[0], "planet-pelik-state 3");
    EXPECT_EQ(lines[7], "width 31");
    EXPECT_EQ(lines[8], "height 17");
    const auto resumed = RunWith({"--load-state", folder / "s.state", "--generations", "8"});
    ASSERT_EQ(resumed.status, ExitDone) << resumed.err;
    std::vector<std::string> whole{"--seed", "9", "--generations", "20"};
    whole.insert(whole.end(), size.begin(), size.end());
    EXPECT_EQ(LastCounts(resumed.out), LastCounts(RunWith(whole).out));
    const auto refused = RunWith({"--load-state", folder / "s.state", "--width", "31"});
    EXPECT_EQ(refused.status, ExitBadInput);
    EXPECT_NE(refused.err.find("a saved state holds its parameters, so --width cannot be used with it"),
              std::string::npos)
        << refused.err;
}

// A hand-drawn ocean is placed in an ocean of the size given: a cell outside
// it is refused with its line, and the ocean has one size.
TEST(OceanSize, HandDrawnOceanIsPlacedInTheSizeGiven)
{
    const ScratchFolder folder;
    WriteFile(folder / "cells.txt", "0 0 1 0 0\n6 12 2 0 9\n");
    const auto drawn =
        RunWith({"--load-state", folder / "cells.txt", "--width", "7", "--height", "13", "--seed", "2",
                 "--generations", "0", "--dump", folder / "dump.txt", "--csv", "-"});
    ASSERT_EQ(drawn.status, ExitDone) << drawn.err;
    EXPECT_EQ(ReadFile(folder / "dump.txt"), "0 0 1 0 0\n6 12 2 0 9\n");
    const auto outside = RunWith({"--load-state", folder / "cells.txt", "--width", "6", "--height", "13"});
    EXPECT_EQ(outside.status, ExitBadInput);
    EXPECT_NE(outside.err.find("line 2: x must lie in 0..5, got 6"), std::string::npos) << outside.err;
    const auto swept = RunWith({"--load-state", folder / "cells.txt", "--width", "7,8", "--height", "13"});
    EXPECT_EQ(swept.status, ExitBadInput);
    EXPECT_NE(
        swept.err.find("an ocean drawn by hand has one size, so --width takes one value with --load-state"),
        std::string::npos)
        << swept.err;
}

// The picture has the ocean's shape, 3 pixels a cell or 1 with --cell-pixels 1,
// and the same bytes the core's writer makes of that world.
TEST(OceanSize, PicturesHaveTheOceansShapeAtEveryCellSize)
{
    const ScratchFolder folder;
    for (const char* cellPixels : {"3", "1"}) {
        SCOPED_TRACE(cellPixels);
        const std::string png = folder / (std::string("ocean-") + cellPixels + ".png");
        const auto outcome =
            RunWith({"--seed", "5", "--generations", "6", "--width", "40", "--height", "25", "--png", png,
                     "--cell-pixels", cellPixels, "--save-state", folder / "s.state"});
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        const std::string bytes = ReadFile(png);
        // IHDR's width and height, big-endian, at bytes 16 and 20.
        const auto word = [&bytes](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                   static_cast<unsigned char>(bytes[at + 3]);
        };
        const int side = std::stoi(cellPixels);
        EXPECT_EQ(word(16), 40 * side);
        EXPECT_EQ(word(20), 25 * side);
        const StateReading state = ReadStateText(ReadFile(folder / "s.state"));
        ASSERT_FALSE(state.problem);
        EXPECT_EQ(OceanPng(state.run.world->grids.CurrentView(), 1, side), bytes);
    }
}

}  // namespace
}  // namespace pelik::runner
