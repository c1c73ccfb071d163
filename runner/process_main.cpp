#include "runner/process_main.h"

#include "outputs/descriptor_stream.h"
#include "runner/exit_status.h"
#include "runner/runner_main.h"
#include "runner/stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string_view>
#include <vector>

namespace pelik::runner {
namespace {

struct ClosedDescriptors {
    bool output = false;
    bool failed = false;  // /dev/null could not be put in place
};

// A descriptor 0, 1 or 2 left closed by the caller (">&-") would be handed
// to the next file opened, and whatever is written to that standard stream
// would land in the file. /dev/null takes its place first.
ClosedDescriptors GuardStandardDescriptors()
{
    ClosedDescriptors closed;
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        if (descriptor == STDOUT_FILENO) closed.output = true;
        // The lowest free descriptor is this one, since those below are open.
        if (::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY) != descriptor)
            closed.failed = true;
    }
    return closed;
}

}  // namespace

int ProcessMain(int argc, char** argv)
{
    const ClosedDescriptors closed = GuardStandardDescriptors();
    if (closed.failed) {
        std::cerr << "planet-pelik-sim: a standard stream is closed and /dev/null cannot take its place\n";
        return ExitWriteFailed;
    }
    CatchStopSignals();
    const bool outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    outputs::DescriptorStream out(STDOUT_FILENO, outIsTerminal);
    const outputs::Console console{
        out,           std::cerr,     outIsTerminal,      ::isatty(STDERR_FILENO) == 1,
        STDOUT_FILENO, closed.output, &CaughtStopSignal()};
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunMain(args, console);
}

}  // namespace pelik::runner
