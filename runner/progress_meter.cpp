/*
 * Formats a one-line progress report and redraws it in place by carriage return. Update reads the
 * clock, decides whether a redraw is due, has Line build the text and pads it over the one before;
 * Clear blanks it. Both rely on the drawn width matching what stands on the terminal.
 */
#include "runner/progress_meter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace pelik::runner {

using std::chrono::duration_cast;
using std::chrono::seconds;

ProgressMeter::ProgressMeter(std::ostream& terminal, std::int32_t total, std::string_view unit,
                             std::int32_t start, Clock clock)
    : terminal_(terminal),
      total_(total),
      start_(start),
      stride_(std::max<std::int32_t>(1, total / 100)),
      unit_(unit),
      clock_(std::move(clock)),
      began_(clock_()),
      drawn_(began_)
{
}

std::string ProgressMeter::Duration(seconds duration)
{
    const long long total = std::max<long long>(0, duration.count());
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}

// The time left is the pace of the units done in this process, applied to
// those still to do; there is none to tell before the first.
std::string ProgressMeter::Line(std::int32_t done, std::chrono::steady_clock::duration elapsed) const
{
    std::string line = unit_ + " " + std::to_string(done) + " of " + std::to_string(total_) + ", " +
                       Duration(duration_cast<seconds>(elapsed)) + " elapsed";
    const std::int64_t counted = std::int64_t{done} - start_;
    if (counted > 0 && done < total_) {
        // Started at 40, with 50 of 100 done after 20 s, 10 units count and 50 remain: 20 * 50 /
        // 10 is 100 s, shown as 1:40. The half second added below rounds, since duration_cast
        // truncates.
        const auto left = elapsed * (std::int64_t{total_} - done) / counted;
        line += ", " + Duration(duration_cast<seconds>(left + std::chrono::milliseconds(500))) + " left";
    }
    return line;
}

void ProgressMeter::Update(std::int32_t done)
{
    const auto now = clock_();
    // A draw is skipped only off the stride, before the end and within a second of the last one: a
    // total of 250 has stride 2, so an odd count waits for the second.
    if (done % stride_ != 0 && done != total_ && now - drawn_ < seconds(1)) return;
    drawn_ = now;
    std::string line = Line(done, now - began_);
    const std::size_t width = line.size();
    // A shorter line covers what is left of the longer one before it.
    if (width < drawnWidth_) line.append(drawnWidth_ - width, ' ');
    terminal_ << '\r' << line << std::flush;
    drawnWidth_ = std::max(width, drawnWidth_);
}

void ProgressMeter::Clear()
{
    if (drawnWidth_ == 0) return;
    terminal_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
    drawnWidth_ = 0;
}

}  // namespace pelik::runner
