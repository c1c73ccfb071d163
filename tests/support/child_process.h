#pragma once

// The one way a test starts a program and signals it. The child is held by
// a pidfd where the kernel has them (Linux 5.3 and later), so a signal can
// reach only this child; and it is never signalled once it has been reaped,
// since its process id may then name any process. Nothing here ever signals
// a process id of 0 or below, which would reach a whole group or, for
// root, every process of the machine.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelik::testing {

// What the child gets besides its words.
struct ChildSetup {
    // Files its standard output and error go to (created or truncated).
    std::string standardOutput = "/dev/null";
    std::string standardError = "/dev/null";
    // Signals it starts with ignored, as nohup and a shell's background jobs leave them.
    std::vector<int> ignoredSignals;
    // A limit on the size of the files it writes, as `ulimit -f` sets, and
    // on its address space, as `ulimit -v` does.
    std::optional<rlim_t> fileSizeLimit;
    std::optional<rlim_t> addressSpaceLimit;
    // Variables taken out of its environment, then variables set in it.
    std::vector<std::string> unset;
    std::vector<std::pair<std::string, std::string>> set;
    // Descriptors of the test left open in the child, as themselves.
    std::vector<int> inherited;
    // Held by a pidfd where the kernel has them; false takes the fallback
    // for kernels without, so that its tests run everywhere.
    bool pidfd = true;
};

// How a child ended.
struct ChildEnd {
    std::optional<int> exitStatus;  // when it exited
    int signal = 0;                 // the signal that ended it, when one did

    friend bool operator==(const ChildEnd&, const ChildEnd&) = default;
};

class ChildProcess {
public:
    // Starts command[0] with these words; Started() tells whether it runs.
    explicit ChildProcess(const std::vector<std::string>& command, const ChildSetup& setup = {});
    // Kills and reaps the child if it is still running; a child already
    // reaped is left alone.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The program was found and started (its exec succeeded).
    bool Started() const { return started_; }
    // Not yet ended; reaps a child that has ended.
    bool Running();
    // Sends the signal to the child while it is held; false, sending
    // nothing, once it has been reaped or when it never started.
    bool Signal(int signal);
    // The process id while the child is held, for reading /proc or asking
    // a window manager about its windows; 0 once it has been reaped.
    pid_t Id() const { return held_ ? pid_ : 0; }

    // How it ended, or nothing if it is still running after the limit.
    std::optional<ChildEnd> WaitWithin(std::chrono::milliseconds limit);
    // Waits without a limit (a test's own timeout bounds it).
    ChildEnd Wait();
    // The exit status, or -1 when a signal ended it: the shape most tests compare.
    int WaitForStatus();

private:
    bool Reap(int options);

    pid_t pid_ = -1;
    int pidfd_ = -1;  // -1 where the kernel has no pidfds
    bool held_ = false;
    bool started_ = false;
    ChildEnd end_;
};

// A program run to its end, and what it wrote.
struct FinishedProgram {
    std::optional<ChildEnd> end;  // nothing when it was still running at the limit, and was killed
    std::string out;
    std::string err;

    bool Succeeded() const { return end && end->exitStatus == 0; }
};

// Runs the command within the limit, its standard output and error caught
// in temporary files (the setup's own paths for them are not used).
FinishedProgram RunProgram(const std::vector<std::string>& command, std::chrono::milliseconds limit,
                           ChildSetup setup = {});

}  // namespace pelik::testing
