/*
 * Checks how a world is filled, run and dumped, and how progress is drawn, all on streams in
 * memory. StartWorld makes a world from parameters and a seed, WriteRun advances it while writing
 * rows and calling back with the generation, and WriteDump lists its cells. The meter tests need
 * no world: they replay the drawn characters as a terminal would show them.
 */
#include "runner/ocean_run.h"

#include "runner/progress_meter.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

namespace pelik::runner {
namespace {

using testing::FillingBuffer;
using testing::Lines;

TEST(OceanRun, DumpListsEveryCellWithAnyFieldSetInScanOrder)
{
    auto world = std::make_unique<OceanWorld>();
    // Set out of order on purpose, so the sorted dump can come only from the scan, by first index
    // and then by second. A line holds both indices, the kind (0 for Empty, 1 for Fish, 2 for
    // Shark) and the two values.
    world->grids.SetCurrent(99, 0, {Shark, 3, -4});
    world->grids.SetCurrent(0, 99, {Fish, 7, 0});
    world->grids.SetCurrent(0, 5, {Empty, 0, 2});  // left behind by a newborn shark's stomach draw
    world->grids.SetCurrent(42, 17, {Fish, 0, 0});
    world->grids.SetCurrent(42, 18, {Shark, std::numeric_limits<std::int32_t>::min(), 2147483647});
    std::ostringstream dump;
    WriteDump(*world, dump);
    EXPECT_EQ(dump.str(),
              "0 5 0 0 2\n"
              "0 99 1 7 0\n"
              "42 17 1 0 0\n"
              "42 18 2 -2147483648 2147483647\n"
              "99 0 2 3 -4\n");
}

TEST(OceanRun, EmptyOceanDumpsNothing)
{
    const auto world = std::make_unique<OceanWorld>();
    std::ostringstream dump;
    WriteDump(*world, dump);
    EXPECT_EQ(dump.str(), "");
}

TEST(OceanRun, StartWorldHoldsTheParametersAndTheFill)
{
    const SimParams params{.FishBeginPop = 400, .SharksBeginPop = 0};
    const auto world = StartWorld(params, 9);
    EXPECT_EQ(world->params, params);
    EXPECT_EQ(world->Iterations, 0);
    const PopulationCount count = CountPopulation(*world);
    EXPECT_GT(count.fish, 300);  // 400 draws over 10,000 cells rarely collide
    EXPECT_EQ(count.sharks, 0);
}

TEST(OceanRun, RunStopsAtTheFirstFailedRow)
{
    auto world = StartWorld(SimParams{}, 3);
    FillingBuffer buffer(200);
    std::ostream csv(&buffer);
    std::int32_t lastDone = 0;
    EXPECT_FALSE(
        WriteRun(*world, 1000, csv, [&lastDone](std::int32_t generation) { lastDone = generation; }));
    // A loose bound, since the length of a row varies with its counts; it only has to be far below
    // the 1000 generations asked for.
    EXPECT_LT(world->Iterations, 100) << "the run went on after its rows were lost";
    // The callback must have heard of the last step taken, even when that step's row was the one
    // that failed.
    EXPECT_EQ(lastDone, world->Iterations);
}

TEST(OceanRun, CompleteRunReportsSuccessAndEveryGeneration)
{
    auto world = StartWorld(SimParams{}, 3);
    std::ostringstream csv;
    std::vector<std::int32_t> done;
    EXPECT_TRUE(WriteRun(*world, 12, csv, [&done](std::int32_t generation) { done.push_back(generation); }));
    const std::vector<std::int32_t> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(done, expected);
    EXPECT_EQ(world->Iterations, 12);
    EXPECT_EQ(Lines(csv.str()).size(), 14u);  // header, generation 0, then one per step
}

// The text a meter leaves on screen: each '\r' sends the cursor back to
// the start of the line.
std::string VisibleLine(const std::string& drawn)
{
    // Characters overwrite what is under the cursor and '\r' erases nothing, so "abc\rx" leaves
    // "xbc". A shorter text drawn over a longer one therefore shows its leftover tail.
    std::string screen;
    std::size_t cursor = 0;
    for (char c : drawn) {
        if (c == '\r') {
            cursor = 0;
            continue;
        }
        if (cursor == screen.size())
            screen.push_back(c);
        else
            screen[cursor] = c;
        ++cursor;
    }
    return screen;
}

TEST(ProgressMeter, DrawsAboutAHundredTimesThenClearsItsLine)
{
    // Totals below, at and above 100: up to 100 every generation is drawn, so 7 needs at least 7
    // draws, while 12345 must stay within 101.
    for (const std::int32_t total : {1, 7, 100, 1000, 12345}) {
        SCOPED_TRACE(total);
        std::ostringstream terminal;
        ProgressMeter meter(terminal, total);
        for (std::int32_t generation = 1; generation <= total; ++generation) meter.Update(generation);
        const std::string drawn = terminal.str();
        // Counted before Clear, which writes a '\r' of its own.
        const auto draws = std::count(drawn.begin(), drawn.end(), '\r');
        EXPECT_LE(draws, 101);
        EXPECT_GE(draws, std::min(total, 100));
        EXPECT_EQ(VisibleLine(terminal.str()),
                  "generation " + std::to_string(total) + " of " + std::to_string(total));
        meter.Clear();
        const std::string screen = VisibleLine(terminal.str());
        EXPECT_EQ(screen.find_first_not_of(' '), std::string::npos) << screen;
        // The cursor must end at the start of the line, so that whatever is printed next begins
        // there.
        EXPECT_EQ(terminal.str().back(), '\r');
    }
}

TEST(ProgressMeter, RunOfNoGenerationsWritesNothing)
{
    std::ostringstream terminal;
    ProgressMeter meter(terminal, 0);
    // Nothing was drawn, so clearing must not write even a '\r'.
    meter.Clear();
    EXPECT_EQ(terminal.str(), "");
}

}  // namespace
}  // namespace pelik::runner
