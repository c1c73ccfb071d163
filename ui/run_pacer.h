#pragma once

// Holds a "Go" run to its speed. Between two generations it waits for the
// next one's time by handling events, never by sleeping, so that Stop, Step
// and every other control act at once at any speed; and it reads the speed
// again after each event, so a faster choice takes effect in the wait.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace pelik {

class RunPacer {
public:
    using Clock = std::chrono::steady_clock;
    // Where the pacer reads the time: the steady clock, or a test's own.
    using ReadClock = std::function<Clock::time_point()>;

    explicit RunPacer(ReadClock now);

    // Returns once a generation is due at perSecond() generations a second
    // (at once for FullSpeed), or once running() turns false. A run that
    // falls behind goes on at its pace from where it is, without a burst.
    void AwaitNextGeneration(const std::function<std::int32_t()>& perSecond,
                             const std::function<bool()>& running);

private:
    ReadClock now_;
    std::optional<Clock::time_point> last_;  // when the last generation was let go
};

}  // namespace pelik
