#include "runner/progress_meter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pelik::runner {
namespace {

// The text a meter leaves on screen: each '\r' sends the cursor back to
// the start of the line.
std::string VisibleLine(const std::string& drawn)
{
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
    for (const std::int32_t total : {1, 7, 100, 1000, 12345}) {
        SCOPED_TRACE(total);
        std::ostringstream terminal;
        ProgressMeter meter(terminal, total);
        for (std::int32_t generation = 1; generation <= total; ++generation) meter.Update(generation);
        const std::string drawn = terminal.str();
        const auto draws = std::count(drawn.begin(), drawn.end(), '\r');
        EXPECT_LE(draws, 101);
        EXPECT_GE(draws, std::min(total, 100));
        EXPECT_EQ(VisibleLine(terminal.str()).substr(0, VisibleLine(terminal.str()).find(',')),
                  "generation " + std::to_string(total) + " of " + std::to_string(total));
        meter.Clear();
        const std::string screen = VisibleLine(terminal.str());
        EXPECT_EQ(screen.find_first_not_of(' '), std::string::npos) << screen;
        EXPECT_EQ(terminal.str().back(), '\r');
    }
}

// A clock that moves on by a second at every reading, from an hour in.
ProgressMeter::Clock TickingClock()
{
    auto now = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::hours(1));
    return [now] { return *now += std::chrono::seconds(1); };
}

struct TimeCase {
    std::int32_t total;
    std::int32_t start;
    std::vector<std::int32_t> updates;
    std::string line;  // what the screen shows after the last update
};

// Elapsed time counts from the meter's start; the time left is the pace of
// the units done since then, applied to those left, and goes once all are done.
TEST(ProgressMeter, ShowsElapsedAndTimeLeftAtThePaceSoFar)
{
    const TimeCase cases[] = {
        {64, 0, {}, ""},
        {64, 0, {1}, "run 1 of 64, 0:01 elapsed, 1:03 left"},
        {64, 0, {1, 2, 3, 4}, "run 4 of 64, 0:04 elapsed, 1:00 left"},
        {64, 60, {61}, "run 61 of 64, 0:01 elapsed, 0:03 left"},
        {64, 60, {60}, "run 60 of 64, 0:01 elapsed"},
        {4, 0, {1, 2, 3, 4}, "run 4 of 4, 0:04 elapsed"},
        {7200, 0, {1}, "run 1 of 7200, 0:01 elapsed, 1:59:59 left"},
        // A shorter line covers the longer one drawn before it.
        {100, 0, {1, 100}, "run 100 of 100, 0:02 elapsed"},
    };
    for (const auto& [total, start, updates, line] : cases) {
        SCOPED_TRACE(line);
        std::ostringstream terminal;
        ProgressMeter meter(terminal, total, "run", start, TickingClock());
        for (const std::int32_t done : updates) meter.Update(done);
        std::string screen = VisibleLine(terminal.str());
        screen.erase(screen.find_last_not_of(' ') + 1);
        EXPECT_EQ(screen, line);
    }
}

TEST(ProgressMeter, DurationsReadAsAClock)
{
    for (const auto& [seconds, text] : {std::pair{0, "0:00"},
                                        {59, "0:59"},
                                        {61, "1:01"},
                                        {3599, "59:59"},
                                        {3600, "1:00:00"},
                                        {90061, "25:01:01"},
                                        {-5, "0:00"}})
        EXPECT_EQ(ProgressMeter::Duration(std::chrono::seconds(seconds)), text);
}

TEST(ProgressMeter, RunOfNoGenerationsWritesNothing)
{
    std::ostringstream terminal;
    ProgressMeter meter(terminal, 0);
    meter.Clear();
    EXPECT_EQ(terminal.str(), "");
}

}  // namespace
}  // namespace pelik::runner
