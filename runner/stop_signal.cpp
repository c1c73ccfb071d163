#include "runner/stop_signal.h"

#include <signal.h>

namespace pelik::runner {
namespace {

struct StopSignalName {
    int number;
    const char* name;
};

constexpr StopSignalName StopSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void Caught(int signal)
{
    int none = 0;
    caught.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

}  // namespace

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocking open of a FIFO nobody reads returns, so
    // that even then the signal stops the run.
    action.sa_flags = 0;
    for (const auto& stop : StopSignals) sigaction(stop.number, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

const std::atomic<int>& CaughtStopSignal() { return caught; }

std::string SignalName(int signal)
{
    for (const auto& stop : StopSignals) {
        if (stop.number == signal) return stop.name;
    }
    return "signal " + std::to_string(signal);
}

}  // namespace pelik::runner
