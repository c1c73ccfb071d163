/*
 * Starts a program by fork and exec with its environment, descriptors, signals and limits
 * arranged, then waits for it or kills it. The constructor prepares strings and pointer arrays
 * before the fork, and a close-on-exec pipe tells it whether the exec worked. From then on held_
 * is the state the methods share: true while the child is unreaped, and cleared by Reap, which
 * also fills end_. RunProgram wraps a bounded wait and two temporary files around one such child.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

extern char** environ;

namespace pelik::testing {
namespace {

// Called by number: glibc's wrappers are newer than some of the systems
// the tests run on, and a kernel without the calls answers ENOSYS.
int OpenPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    // Sends the caller down the same path as a failed call: signals by process id, waits by
    // sleeping.
    return -1;
#endif
}

bool SendThroughPidfd(int pidfd, int signal)
{
#ifdef SYS_pidfd_send_signal
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
#else
    (void)pidfd;
    (void)signal;
    return false;
#endif
}

// The child's environment: the test's, less `unset`, then `set` over it.
std::vector<std::string> Environment(const ChildSetup& setup)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // An entry without '=' counts as a name in full, since substr then takes the whole text.
        const std::string name = text.substr(0, text.find('='));
        const auto named = [&name](const std::string& other) { return other == name; };
        const auto setHere = [&name](const auto& pair) { return pair.first == name; };
        // Dropping names that are set again leaves one value for each: with A=1 inherited and {A,
        // 2} in `set`, only A=2 remains.
        if (std::ranges::none_of(setup.unset, named) && std::ranges::none_of(setup.set, setHere))
            entries.push_back(text);
    }
    for (const auto& [name, value] : setup.set) entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& words)
{
    // These point into the strings' own buffers, so `words` must outlive the result and stay
    // unchanged. The closing null is how execve finds the end.
    std::vector<char*> pointers;
    for (auto& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: only calls that are safe there.
// Reports errno through `report` and exits when something fails.
[[noreturn]] void BecomeTheProgram(char* const argv[], char* const envp[], int out, int err, int report,
                                   const ChildSetup& setup)
{
    // errno is copied first because write may change it. _exit skips exit handlers and stdio
    // flushing, which would otherwise repeat the test's buffered output from the forked copy.
    const auto fail = [report] {
        const int error = errno;
        [[maybe_unused]] const ssize_t sent = ::write(report, &error, sizeof error);
        ::_exit(127);
    };
    if (::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) fail();
    // Clearing close-on-exec keeps the descriptor open under the same number.
    for (const int descriptor : setup.inherited) {
        if (::fcntl(descriptor, F_SETFD, 0) != 0) fail();
    }
    // The signal mask survives exec, so a signal blocked in the test would stay blocked in the
    // program.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : setup.ignoredSignals) ::signal(signal, SIG_IGN);
    // Soft and hard limit are both set, so an unprivileged program cannot raise them again.
    // Without a bound the child keeps the test's limit.
    for (const auto& [resource, bound] :
         {std::pair{RLIMIT_FSIZE, setup.fileSizeLimit}, std::pair{RLIMIT_AS, setup.addressSpaceLimit}}) {
        if (!bound) continue;
        const rlimit limit{*bound, *bound};
        if (::setrlimit(resource, &limit) != 0) fail();
    }
    ::execve(argv[0], argv, envp);
    fail();
    ::_exit(127);
}

// Whether the child's exec succeeded: the report pipe closes on exec, and
// carries errno when something failed before it.
bool ExecSucceeded(int report)
{
    int error = 0;
    // Blocks until the write end is closed everywhere, so the parent must close its own copy first
    // or the read would never end.
    ssize_t got;
    do {
        got = ::read(report, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildSetup& setup)
{
    if (command.empty()) return;
    // Copied because execve wants mutable pointers, and before the fork because allocating in the
    // child could wait forever on a lock another thread held.
    std::vector<std::string> words = command;
    std::vector<std::string> environment = Environment(setup);
    const std::vector<char*> argv = Pointers(words);
    const std::vector<char*> envp = Pointers(environment);
    const int out = ::open(setup.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open(setup.standardError.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int report[2] = {-1, -1};
    if (out >= 0 && err >= 0 && ::pipe2(report, O_CLOEXEC) == 0) {
        const pid_t pid = ::fork();
        if (pid == 0) BecomeTheProgram(argv.data(), envp.data(), out, err, report[1], setup);
        if (pid > 0) {
            pid_ = pid;
            held_ = true;
            // Before anything can reap it: the pidfd then names this child
            // only. ESRCH would mean someone else reaped it already.
            pidfd_ = setup.pidfd ? OpenPidfd(pid) : -1;
            if (pidfd_ < 0 && errno == ESRCH) held_ = false;
        }
        ::close(report[1]);
        started_ = held_ && ExecSucceeded(report[0]);
        ::close(report[0]);
    }
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    // A child whose exec failed exits with 127 by itself, so this wait is short and leaves no
    // zombie.
    if (held_ && !started_) Wait();
}

ChildProcess::~ChildProcess()
{
    // SIGKILL cannot be caught or ignored, so the unbounded wait after it ends.
    if (held_) {
        Signal(SIGKILL);
        Wait();
    }
    if (pidfd_ >= 0) ::close(pidfd_);
}

bool ChildProcess::Running() { return held_ && !Reap(WNOHANG); }

bool ChildProcess::Signal(int signal)
{
    if (!held_ || pid_ <= 0) return false;
    if (pidfd_ >= 0) return SendThroughPidfd(pidfd_, signal);
    // Without pidfds: the child is not reaped, so its id is still its own.
    return ::kill(pid_, signal) == 0;
}

std::optional<ChildEnd> ChildProcess::WaitWithin(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Reaping comes before the clock is checked, so a child that has already ended is reported
    // even with a limit of zero.
    while (held_ && !Reap(WNOHANG)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast drops fractions: 0.9 ms left counts as 0 and ends the wait.
        if (left.count() <= 0) return std::nullopt;
        // Poll's result is not needed, as the loop asks Reap again. With 2500 ms left it polls for
        // at most 1000, 1000 and then 500.
        if (pidfd_ >= 0) {
            // A pidfd turns readable when its process ends.
            pollfd ended{pidfd_, POLLIN, 0};
            ::poll(&ended, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
        }
    }
    return end_;
}

ChildEnd ChildProcess::Wait()
{
    // A blocking Reap returns false only when a signal interrupted it, hence the retry.
    while (held_ && !Reap(0)) {
    }
    return end_;
}

int ChildProcess::WaitForStatus()
{
    const ChildEnd end = Wait();
    return end.exitStatus.value_or(-1);
}

// True means the child is no longer held, false that the caller may ask again. A waitpid result of
// 0 occurs only with WNOHANG.
bool ChildProcess::Reap(int options)
{
    int status = 0;
    const pid_t reaped = ::waitpid(pid_, &status, options);
    if (reaped == 0) return false;
    if (reaped < 0) {
        if (errno == EINTR) return false;
        // ECHILD: someone else reaped it; either way it is no longer ours.
        held_ = false;
        // The ending is unknown here, so end_ keeps neither status nor signal.
        return true;
    }
    held_ = false;
    if (WIFEXITED(status)) end_.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end_.signal = WTERMSIG(status);
    return true;
}

namespace {

// A temporary file that goes with this object.
class CaughtOutput {
public:
    CaughtOutput()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelik-child-XXXXXX").string();
        // mkstemp creates the file and writes its unique name over the X's in `pattern`.
        const int file = ::mkstemp(pattern.data());
        if (file >= 0) {
            ::close(file);
            path_ = pattern;
        }
    }
    ~CaughtOutput()
    {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // A copy would unlink the same file a second time.
    CaughtOutput(const CaughtOutput&) = delete;
    CaughtOutput& operator=(const CaughtOutput&) = delete;

    const std::string& Path() const { return path_; }
    std::string Text() const
    {
        std::ifstream file(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

}  // namespace

FinishedProgram RunProgram(const std::vector<std::string>& command, std::chrono::milliseconds limit,
                           ChildSetup setup)
{
    const CaughtOutput out;
    const CaughtOutput err;
    setup.standardOutput = out.Path();
    setup.standardError = err.Path();
    FinishedProgram finished;
    {
        // The inner scope ends the child before the files are read: its destructor kills and reaps
        // a program that outlasted the limit.
        ChildProcess child(command, setup);
        if (child.Started()) finished.end = child.WaitWithin(limit);
    }
    finished.out = out.Text();
    finished.err = err.Text();
    return finished;
}

}  // namespace pelik::testing
