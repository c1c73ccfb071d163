/*
 * Redraws one terminal line in place as generations complete, then overwrites it with spaces so
 * that later output starts at the left edge.
 */
#include "progress_meter.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace pelik::runner {

// At least 1, since a total below 100 would give a stride of 0 and Update divides by it; 250 gives
// 2.
ProgressMeter::ProgressMeter(std::ostream& terminal, std::int32_t total)
    : terminal_(terminal), total_(total), stride_(std::max<std::int32_t>(1, total / 100))
{
}

void ProgressMeter::Update(std::int32_t generation)
{
    if (generation % stride_ != 0 && generation != total_) return;
    const std::string line = "generation " + std::to_string(generation) + " of " + std::to_string(total_);
    terminal_ << '\r' << line << std::flush;
    drawnWidth_ = line.size();
}

void ProgressMeter::Finish()
{
    if (drawnWidth_ == 0) return;
    terminal_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
    drawnWidth_ = 0;
}

}  // namespace pelik::runner
