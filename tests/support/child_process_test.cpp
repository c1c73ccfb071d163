// The child-process helper signals its own child only: never once the child
// has been reaped, whose process id may then name anything, and a child it
// still holds when it goes is killed and reaped, not left behind.

#include "tests/support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace pelik::testing {
namespace {

using namespace std::chrono_literals;

// Both ways of holding a child: by pidfd, and the fallback by process id.
class HeldChild : public ::testing::TestWithParam<bool> {};

TEST_P(HeldChild, ReapedChildIsNeverSignalled)
{
    // A process of the test's own beside the short one: a signal sent to a
    // process id that is no longer the child's would reach it too.
    ChildProcess sentinel({"/bin/sleep", "600"});
    ASSERT_TRUE(sentinel.Started());
    for (const char* ending : {"exit 0", "exit 3", "kill -TERM $$"}) {
        SCOPED_TRACE(ending);
        ChildProcess done({"/bin/sh", "-c", ending}, {.pidfd = GetParam()});
        ASSERT_TRUE(done.Started());
        done.Wait();
        EXPECT_EQ(done.Id(), 0);
        EXPECT_FALSE(done.Running());
        EXPECT_FALSE(done.Signal(SIGKILL));
        EXPECT_FALSE(done.Signal(SIGTERM));
        EXPECT_TRUE(sentinel.Running());
    }
    EXPECT_TRUE(sentinel.Signal(0));
}

TEST_P(HeldChild, ReportsHowItsChildEnded)
{
    const struct {
        const char* script;
        ChildEnd end;
    } cases[] = {
        {"exit 0", {0, 0}},
        {"exit 3", {3, 0}},
        {"kill -TERM $$", {std::nullopt, SIGTERM}},
    };
    for (const auto& [script, end] : cases) {
        SCOPED_TRACE(script);
        ChildProcess child({"/bin/sh", "-c", script});
        ASSERT_TRUE(child.Started());
        const std::optional<ChildEnd> ended = child.WaitWithin(60s);
        ASSERT_TRUE(ended);
        EXPECT_EQ(*ended, end);
    }
    ChildProcess sleeper({"/bin/sleep", "600"}, {.pidfd = GetParam()});
    EXPECT_FALSE(sleeper.WaitWithin(50ms));
    EXPECT_TRUE(sleeper.Running());
    EXPECT_TRUE(sleeper.Signal(SIGTERM));
    EXPECT_EQ(sleeper.WaitWithin(60s), (ChildEnd{std::nullopt, SIGTERM}));
}

TEST(ChildProcess, ProgramThatCannotStartIsNotStarted)
{
    ChildProcess missing({"/nonexistent/program"});
    EXPECT_FALSE(missing.Started());
    EXPECT_FALSE(missing.Running());
    EXPECT_FALSE(missing.Signal(SIGKILL));
    ChildProcess nothing({});
    EXPECT_FALSE(nothing.Started());
    EXPECT_FALSE(nothing.Signal(SIGKILL));
}

// The child holds the write end of a pipe: the read end sees its end when
// every copy of that end is closed, that is when the child is gone.
TEST_P(HeldChild, DestructorKillsAndReapsAChildStillRunning)
{
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    pid_t pid = 0;
    {
        ChildProcess child({"/bin/sleep", "600"}, {.inherited = {pipe[1]}, .pidfd = GetParam()});
        ASSERT_TRUE(child.Started());
        ::close(pipe[1]);
        pid = child.Id();
        ASSERT_GT(pid, 0);
    }
    char byte;
    EXPECT_EQ(::read(pipe[0], &byte, 1), 0);
    ::close(pipe[0]);
    // Reaped: it is no longer this process's child to wait for.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(ByPidfdOrId, HeldChild, ::testing::Bool());

TEST(ChildProcess, OutputEnvironmentAndLimitsReachTheChild)
{
    const std::string out = ::testing::TempDir() + "child-process-out-" + std::to_string(::getpid());
    ASSERT_EQ(::setenv("GONE", "present", 1), 0);
    ChildProcess child(
        {"/bin/sh", "-c",
         "echo \"$KEPT/${GONE-unset}/$(ulimit -f)/$(ulimit -v)\"; grep ^SigIgn: /proc/$$/status"},
        {.standardOutput = out,
         .ignoredSignals = {SIGINT},
         .fileSizeLimit = 1024,
         .addressSpaceLimit = rlim_t{512} << 20,
         .unset = {"GONE"},
         .set = {{"KEPT", "here"}}});
    ::unsetenv("GONE");
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.WaitForStatus(), 0);
    char text[256] = {};
    const int file = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    ::unlink(out.c_str());
    ASSERT_GT(got, 0);
    const std::string said(text);
    // ulimit -f counts blocks of 512 bytes, ulimit -v kilobytes.
    ASSERT_EQ(said.substr(0, said.find('\n') + 1), "here/unset/2/524288\n");
    const std::string ignored = said.substr(said.find("SigIgn:") + 7);
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) >> (SIGINT - 1) & 1u, 1u) << said;
}

TEST(ChildProcess, ProgramRunToItsEndOrItsLimit)
{
    const FinishedProgram said = RunProgram({"/bin/sh", "-c", "echo out; echo err >&2; exit 4"}, 60s);
    ASSERT_TRUE(said.end);
    EXPECT_EQ(said.end->exitStatus, 4);
    EXPECT_FALSE(said.Succeeded());
    EXPECT_EQ(said.out, "out\n");
    EXPECT_EQ(said.err, "err\n");
    EXPECT_FALSE(RunProgram({"/bin/sleep", "600"}, 200ms).end);
    EXPECT_FALSE(RunProgram({"/nonexistent/program"}, 60s).end);
}

}  // namespace
}  // namespace pelik::testing
