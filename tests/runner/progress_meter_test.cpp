#include "runner/progress_meter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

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
        EXPECT_EQ(VisibleLine(terminal.str()),
                  "generation " + std::to_string(total) + " of " + std::to_string(total));
        meter.Clear();
        const std::string screen = VisibleLine(terminal.str());
        EXPECT_EQ(screen.find_first_not_of(' '), std::string::npos) << screen;
        EXPECT_EQ(terminal.str().back(), '\r');
    }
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
