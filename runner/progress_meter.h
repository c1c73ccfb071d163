#pragma once

// A single line on a terminal, rewritten as a run advances: how far it is,
// how long it has taken, and how long the rest should take at the pace so
// far.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace pelik::runner {

class ProgressMeter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Counts "generation 5 of 100", or another unit ("run 5 of 64"), from
    // `start` (the units done before, which the pace leaves out); tests
    // give their own clock.
    ProgressMeter(std::ostream& terminal, std::int32_t total, std::string_view unit = "generation",
                  std::int32_t start = 0, Clock clock = std::chrono::steady_clock::now);

    // Draws only about a hundred times per run, and once a second, so that
    // a fast run does not spend its time on the terminal.
    void Update(std::int32_t done);

    // Blanks the line, so that whatever is written next starts clean.
    void Clear();

    // "0:07", "12:30", "3:02:15".
    static std::string Duration(std::chrono::seconds duration);

private:
    std::string Line(std::int32_t done, std::chrono::steady_clock::duration elapsed) const;

    std::ostream& terminal_;
    std::int32_t total_;
    std::int32_t start_;
    std::int32_t stride_;
    std::string unit_;
    Clock clock_;
    std::chrono::steady_clock::time_point began_;
    std::chrono::steady_clock::time_point drawn_;
    std::size_t drawnWidth_ = 0;
};

}  // namespace pelik::runner
