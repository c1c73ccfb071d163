#pragma once

// A single line on a terminal, rewritten as a run advances.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace pelik::runner {

class ProgressMeter {
public:
    // Counts "generation 5 of 100", or another unit ("run 5 of 64").
    ProgressMeter(std::ostream& terminal, std::int32_t total, std::string_view unit = "generation");

    // Draws only about a hundred times per run, so that a fast run does not
    // spend its time on the terminal.
    void Update(std::int32_t generation);

    // Blanks the line, so that whatever is written next starts clean.
    void Clear();

private:
    std::ostream& terminal_;
    std::int32_t total_;
    std::int32_t stride_;
    std::string unit_;
    std::size_t drawnWidth_ = 0;
};

}  // namespace pelik::runner
