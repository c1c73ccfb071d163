#include "ui/run_pacer.h"

#include "ui/run_speed.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace pelik {
namespace {

// The longest the pacer waits without looking at its clock again: a clock
// that a test moves by hand is noticed within this.
constexpr std::chrono::milliseconds LongestNap{50};
// The most a run makes up after falling behind its pace, beyond a generation:
// the timers wake in whole milliseconds, so 1000 a second needs some.
constexpr std::chrono::milliseconds MostMadeUp{50};

}  // namespace

RunPacer::RunPacer(ReadClock now) : now_(std::move(now)) {}

void RunPacer::AwaitNextGeneration(const std::function<std::int32_t()>& perSecond,
                                   const std::function<bool()>& running)
{
    // Made only for a wait: at full speed this costs two calls and a test.
    std::optional<QTimer> wake;
    while (running()) {
        const std::int32_t rate = perSecond();
        if (rate == FullSpeed) {
            last_.reset();
            return;
        }
        const Clock::time_point now = now_();
        const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
        if (!last_ || now >= *last_ + interval) {
            // A little behind, the next generations come sooner until the
            // pace is made up; far behind (a dialog was open, the machine
            // was busy), the pace starts afresh rather than in a burst.
            last_ = last_ && now < *last_ + interval + std::max<Clock::duration>(interval, MostMadeUp)
                        ? *last_ + interval
                        : now;
            return;
        }
        if (!wake) {
            wake.emplace();
            wake->setSingleShot(true);
            wake->setTimerType(Qt::PreciseTimer);
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*last_ + interval - now);
        wake->start(std::min(left, LongestNap));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace pelik
