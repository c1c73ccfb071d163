#include "runner/progress_meter.h"

#include <algorithm>
#include <ostream>

namespace pelik::runner {

ProgressMeter::ProgressMeter(std::ostream& terminal, std::int32_t total, std::string_view unit)
    : terminal_(terminal), total_(total), stride_(std::max<std::int32_t>(1, total / 100)), unit_(unit)
{
}

void ProgressMeter::Update(std::int32_t generation)
{
    if (generation % stride_ != 0 && generation != total_) return;
    const std::string line = unit_ + " " + std::to_string(generation) + " of " + std::to_string(total_);
    terminal_ << '\r' << line << std::flush;
    drawnWidth_ = line.size();
}

void ProgressMeter::Clear()
{
    if (drawnWidth_ == 0) return;
    terminal_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
    drawnWidth_ = 0;
}

}  // namespace pelik::runner
