#include "runner/stop_signal.h"

#include <signal.h>

namespace pelik::runner {
namespace {

struct StopSignalName {
    int number;
    const char* name;
};

// Every signal whose default action ends the process, but for the faults,
// whose handler could only return to the faulting instruction, and for the
// two below that are ignored. The real-time signals are added by number.
constexpr StopSignalName StopSignals[] = {
    {SIGINT, "SIGINT"},       {SIGTERM, "SIGTERM"},     {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"},
    {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"}, {SIGXCPU, "SIGXCPU"},
    {SIGPROF, "SIGPROF"},     {SIGVTALRM, "SIGVTALRM"}, {SIGIO, "SIGIO"},     {SIGPWR, "SIGPWR"},
    {SIGSTKFLT, "SIGSTKFLT"},
};

// Failing writes are reported where they happen; these signals would
// instead kill the program part way through a write.
constexpr int IgnoredSignals[] = {SIGPIPE, SIGXFSZ};

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void Caught(int signal)
{
    int none = 0;
    caught.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

bool IgnoredAtStart(int signal)
{
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
           current.sa_handler == SIG_IGN;
}

void Catch(int signal, const struct sigaction& action)
{
    if (!IgnoredAtStart(signal)) sigaction(signal, &action, nullptr);
}

// Their numbers are known only at run time: the C library keeps the first
// few for itself.
bool RealTime(int signal) { return signal >= SIGRTMIN && signal <= SIGRTMAX; }

}  // namespace

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocking open of a FIFO or a read of a silent
    // pipe returns, so that even then the signal stops the run.
    action.sa_flags = 0;
    for (const auto& stop : StopSignals) Catch(stop.number, action);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, action);
    for (const int signal : IgnoredSignals) ::signal(signal, SIG_IGN);
}

const std::atomic<int>& CaughtStopSignal() { return caught; }

std::string SignalName(int signal)
{
    for (const auto& stop : StopSignals) {
        if (stop.number == signal) return stop.name;
    }
    if (RealTime(signal)) return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
    return "signal " + std::to_string(signal);
}

}  // namespace pelik::runner
