// Outputs lose nothing: a refused or failed run changes no file, one file
// never takes two outputs, a file appears only when whole, and FIFOs and
// devices are written as streams.

#include "outputs/output_target.h"
#include "runner/runner_main.h"
#include "tests/runner/runner_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::ConsoleSetup;
using testing::Lines;
using testing::Listing;
using testing::ReadFile;
using testing::RunOn;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// A folder of earlier results that no refused or failed run may change.
class EarlierResults {
public:
    EarlierResults()
    {
        for (const auto& [name, text] : Files) WriteFile(folder / name, text);
    }

    std::string operator/(std::string_view name) const { return folder / name; }

    void ExpectUntouched() const
    {
        std::vector<std::string> names;
        for (const auto& [name, text] : Files) {
            EXPECT_EQ(ReadFile(folder / name), text) << name << " was changed";
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(Listing(folder / ""), names) << "the run left a file behind";
    }

private:
    static constexpr std::pair<const char*, const char*> Files[] = {
        {"results.csv", "run,seed,generation,fish,sharks\n0,1,0,150,90\n"},
        {"ocean.txt", "3 4 1 0 0\n"},
        {"plot.svg", "<svg/>\n"}};
    ScratchFolder folder;
};

struct RefusedCase {
    std::vector<std::string> args;
    std::string message;  // the start of the one line on standard error
};

TEST(OutputSafety, RefusedOutputLeavesEveryFileAsItWas)
{
    const EarlierResults earlier;
    const std::string rows = earlier / "results.csv";
    const std::string dump = earlier / "ocean.txt";
    const std::string plot = earlier / "plot.svg";
    const RefusedCase cases[] = {
        {{"--csv", rows, "--svg", earlier / "missing/p.svg"},
         "cannot open '" + earlier / "missing/p.svg" + "' for writing: No such file or directory"},
        {{"--csv", rows, "--dump", dump, "--svg", earlier / ""},
         "cannot open '" + earlier / "" + "' for writing: Is a directory"},
        {{"--csv", rows, "--png", "/sys/pelik.png"}, "cannot open '/sys/pelik.png' for writing: "},
        {{"--csv", earlier / "missing/r.csv", "--dump", dump}, "cannot open '" + earlier / "missing/r.csv"},
        {{"--runs", "3", "--csv", rows, "--svg", "/nonexistent/p.svg"}, "cannot open '/nonexistent/p.svg'"},
        {{"--csv", rows, "--dump", plot, "--svg", plot},
         "the dump and the plot would both go to '" + plot + "'"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        std::vector<std::string> line{"--seed", "1", "--generations", "5"};
        line.insert(line.end(), args.begin(), args.end());
        const auto outcome = RunWith(line);
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.out, "");
        const auto lines = Lines(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        EXPECT_EQ(lines[0].rfind("planet-pelik-sim: " + message, 0), 0u) << lines[0];
        earlier.ExpectUntouched();
    }
}

struct SharedCase {
    const char* name;
    std::vector<std::string> args;
    bool outIsTheFile;    // standard output already goes to a.csv
    std::string refusal;  // "" when the outputs may share
};

// Paths are compared as the files they reach: spelled differently, linked,
// or standard output. /dev/null takes any number of outputs.
TEST(OutputSafety, OneFileNeverTakesTwoOutputs)
{
    const ScratchFolder folder;
    const std::string a = folder / "a.csv";
    const std::string x = folder / "x";
    const std::string same = "would go to the same file";
    const SharedCase cases[] = {
        {"one new path",
         {"--csv", x, "--dump", x},
         false,
         "the CSV and the dump would both go to '" + x + "'"},
        {"spelled twice", {"--csv", x, "--dump", folder / "./x"}, false, same},
        {"one existing file", {"--csv", a, "--svg", a}, false, "the CSV and the plot would both go to"},
        {"hard link", {"--csv", a, "--svg", folder / "hard.csv"}, false, same},
        {"symbolic link", {"--csv", a, "--dump", folder / "soft.csv"}, false, same},
        {"picture beside the rows",
         {"--png", "-"},
         false,
         "the CSV and the picture would both go to standard output"},
        {"dump beside the rows",
         {"--dump", "-"},
         false,
         "the CSV and the dump would both go to standard output"},
        {"plot of a batch", {"--runs", "2", "--svg", "-"}, false, "the CSV and the plot would both go"},
        {"file behind standard output", {"--dump", a}, true, "the CSV (standard output) and the dump"},
        {"null device",
         {"--csv", "/dev/null", "--dump", "/dev/null", "--svg", "/dev/null", "--png", "/dev/null"},
         false,
         ""},
        {"null device behind standard output", {"--dump", "/dev/null", "--png", "/dev/null"}, true, ""},
    };
    for (const auto& [name, args, outIsTheFile, refusal] : cases) {
        SCOPED_TRACE(name);
        WriteFile(a, "earlier\n");
        std::filesystem::create_hard_link(a, folder / "hard.csv");
        std::filesystem::create_symlink(a, folder / "soft.csv");
        // For the null rows, standard output is /dev/null itself.
        const int out = ::open(refusal.empty() ? "/dev/null" : a.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(out, 0);
        std::vector<std::string> line{"--seed", "1", "--generations", "5"};
        line.insert(line.end(), args.begin(), args.end());
        std::ostringstream rows;
        const auto outcome = RunOn(line, rows, ConsoleSetup{outIsTheFile ? out : -1});
        ::close(out);
        if (refusal.empty()) {
            EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, ExitBadInput);
            EXPECT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
            EXPECT_NE(outcome.err.find(refusal), std::string::npos) << outcome.err;
            EXPECT_EQ(rows.str(), "");
            EXPECT_EQ(ReadFile(a), "earlier\n");
            EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"a.csv", "hard.csv", "soft.csv"}));
        }
        for (const char* file : {"a.csv", "hard.csv", "soft.csv", "x"})
            std::filesystem::remove(folder / file);
    }
}

// The working folder changed for one scope, so that relative paths can be
// tried.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : earlier_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(earlier_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path earlier_;
};

struct SpellingCase {
    const char* name;
    std::vector<std::string> args;
    std::string refusal;  // "" when the paths are two files
};

// Paths to files that do not exist yet, run from the folder "here": they
// are compared as the real folder and the name they would be made under.
TEST(OutputSafety, OneNewFileUnderTwoSpellingsIsRefused)
{
    const ScratchFolder folder;
    std::filesystem::create_directory(folder / "here");
    std::filesystem::create_symlink("x.csv", folder / "here/link.csv");  // dangling
    const std::string absolute = folder / "here/x.csv";
    const auto same = [](const std::string& first, const std::string& second) {
        return "the " + first + " and the " + second + " would go to the same file";
    };
    const SpellingCase cases[] = {
        {"dot",
         {"--runs", "2", "--csv", "x.csv", "--summary", "./x.csv"},
         same("CSV ('x.csv')", "summary ('./x.csv')")},
        {"through the parent",
         {"--runs", "2", "--csv", "x.csv", "--svg", "../here/x.csv"},
         same("CSV ('x.csv')", "plot ('../here/x.csv')")},
        {"absolute and relative",
         {"--runs", "2", "--csv", absolute, "--summary", "x.csv"},
         same("CSV ('" + absolute + "')", "summary ('x.csv')")},
        {"doubled slash",
         {"--csv", "x.csv", "--png", ".//x.csv"},
         same("CSV ('x.csv')", "picture ('.//x.csv')")},
        {"dangling link and its target",
         {"--csv", "link.csv", "--dump", "x.csv"},
         same("CSV ('link.csv')", "dump ('x.csv')")},
        {"two names", {"--runs", "2", "--csv", "x.csv", "--summary", "y.csv"}, ""},
        {"two folders", {"--runs", "2", "--csv", "x.csv", "--summary", "../x.csv"}, ""},
    };
    const WorkingFolder here(folder / "here");
    for (const auto& [name, args, refusal] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> line{"--seed", "1", "--generations", "5"};
        line.insert(line.end(), args.begin(), args.end());
        const auto outcome = RunWith(line);
        if (refusal.empty()) {
            EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, ExitBadInput);
            EXPECT_EQ(outcome.err, "planet-pelik-sim: " + refusal + "\n");
            EXPECT_EQ(Listing(folder / "here"), std::vector<std::string>{"link.csv"});
            EXPECT_EQ(Listing(folder / ""), std::vector<std::string>{"here"});
        }
        for (const char* file : {"here/x.csv", "here/y.csv", "x.csv"}) std::filesystem::remove(folder / file);
    }
}

struct FailedCase {
    std::vector<std::string> args;
    std::string message;
};

TEST(OutputSafety, FailedWriteNamesItsReasonAndChangesNoFile)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const EarlierResults earlier;
    const std::string rows = earlier / "results.csv";
    const std::string full = "'/dev/full': No space left on device; ";
    const FailedCase cases[] = {
        {{"--csv", rows, "--dump", "/dev/full"},
         "could not write the dump to " + full + "the run is incomplete"},
        {{"--csv", rows, "--png", "/dev/full"},
         "could not write the picture to " + full + "the run is incomplete"},
        {{"--csv", rows, "--svg", "/dev/full"},
         "could not write the plot to " + full + "the run is incomplete"},
        {{"--csv", "/dev/full", "--dump", earlier / "ocean.txt"},
         "could not write the CSV to " + full + "the run is incomplete"},
        // A dump that would be a new file is not created either.
        {{"--csv", "/dev/full", "--dump", earlier / "new-ocean.txt"},
         "could not write the CSV to " + full + "the run is incomplete"},
        {{"--csv", rows, "--runs", "3", "--svg", "/dev/full"},
         "could not write the plot to " + full + "the batch is incomplete"},
        {{"--csv", "/dev/full", "--runs", "3", "--jobs", "2", "--svg", earlier / "plot.svg"},
         "could not write the CSV to " + full + "the batch is incomplete"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        std::vector<std::string> line{"--seed", "1", "--generations", "30"};
        line.insert(line.end(), args.begin(), args.end());
        const auto outcome = RunWith(line);
        EXPECT_EQ(outcome.status, ExitWriteFailed);
        EXPECT_EQ(outcome.err, "planet-pelik-sim: " + message + "\n");
        earlier.ExpectUntouched();
    }
}

// The rename that puts the output named `failingName` in place fails, as
// when its folder is made read-only during the run.
std::string failingName;

int FailingRename(const char* from, const char* to)
{
    if (std::filesystem::path(to).filename() == failingName) {
        errno = EROFS;
        return -1;
    }
    return std::rename(from, to);
}

class FailingRenames {
public:
    explicit FailingRenames(std::string name) : earlier_(ReplaceRenameForTesting(&FailingRename))
    {
        failingName = std::move(name);
    }
    ~FailingRenames() { ReplaceRenameForTesting(earlier_); }
    FailingRenames(const FailingRenames&) = delete;
    FailingRenames& operator=(const FailingRenames&) = delete;

private:
    RenameFunction earlier_;
};

struct UnplacedCase {
    std::vector<std::string> args;
    const char* failing;  // the output whose rename fails
    std::string message;
};

// The outputs go in place one rename after another; when a later one
// fails, those already renamed are taken back, a new file is removed
// again, and no temporary or kept file is left.
TEST(OutputSafety, OutputThatCannotBePutInPlaceTakesTheOthersBack)
{
    const EarlierResults earlier;
    const std::string rows = earlier / "results.csv";
    const std::string fresh = earlier / "fresh.csv";
    const std::string dump = earlier / "ocean.txt";
    const std::string plot = earlier / "plot.svg";
    const auto failed = [](const std::string& what, const std::string& path, const char* whole) {
        return "could not write the " + what + " to '" + path + "': Read-only file system; the " + whole +
               " is incomplete";
    };
    const UnplacedCase cases[] = {
        {{"--csv", rows, "--dump", dump, "--svg", plot}, "plot.svg", failed("plot", plot, "run")},
        {{"--csv", fresh, "--dump", dump, "--svg", plot}, "plot.svg", failed("plot", plot, "run")},
        {{"--csv", rows, "--dump", dump}, "ocean.txt", failed("dump", dump, "run")},
        {{"--csv", rows, "--dump", dump}, "results.csv", failed("CSV", rows, "run")},
        {{"--runs", "3", "--csv", rows, "--summary", fresh, "--svg", plot},
         "plot.svg",
         failed("plot", plot, "batch")},
        // The folder of frames goes in first, and out again.
        {{"--csv", rows, "--frames", earlier / "frames", "--gif", earlier / "run.gif"},
         "run.gif",
         failed("animation", earlier / "run.gif", "run")},
        {{"--csv", rows, "--frames", earlier / "frames"}, "results.csv", failed("CSV", rows, "run")},
    };
    for (const auto& [args, failing, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const FailingRenames renames(failing);
        std::vector<std::string> line{"--seed", "1", "--generations", "30"};
        line.insert(line.end(), args.begin(), args.end());
        const auto outcome = RunWith(line);
        EXPECT_EQ(outcome.status, ExitWriteFailed);
        EXPECT_EQ(outcome.err, "planet-pelik-sim: " + message + "\n");
        earlier.ExpectUntouched();
    }
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

struct ModeCase {
    mode_t umask;
    std::optional<mode_t> earlier;  // the mode of the file replaced, if any
    mode_t expected;
};

// The temporary file starts private; the output must not stay so, nor
// lose the mode its owner gave the file it replaces.
TEST(OutputSafety, OutputFilesGetTheModeTheyWouldHaveHad)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const auto expected = RunWith({"--seed", "3", "--generations", "4"}).out;
    const ModeCase cases[] = {{022, std::nullopt, 0644},
                              {027, std::nullopt, 0640},
                              {022, 0600, 0600},
                              {077, 0664, 0664},
                              // Set-id bits belong to the old contents, not to what the run writes.
                              {022, 04755, 0755},
                              {022, 02770, 0770}};
    const mode_t saved = ::umask(022);
    for (const auto& [mask, earlier, mode] : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "umask " << std::oct << mask << ", earlier " << earlier.value_or(0));
        std::filesystem::remove(rows);
        if (earlier) {
            WriteFile(rows, "earlier\n");
            ::chmod(rows.c_str(), *earlier);
        }
        ::umask(mask);
        const auto outcome = RunWith({"--seed", "3", "--generations", "4", "--csv", rows});
        ::umask(022);
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        EXPECT_EQ(ReadFile(rows), expected);
        EXPECT_EQ(ModeOf(rows), mode);
    }
    ::umask(saved);
}

struct LinkedCase {
    const char* name;
    std::string target;  // what the link rows.csv holds
    bool targetExists;
    std::string problem;  // "" when the target is written
};

// The file a link leads to is written, existing or not, and the link kept.
TEST(OutputSafety, LinkedOutputWritesTheFileAndKeepsTheLink)
{
    const ScratchFolder folder;
    const std::string link = folder / "rows.csv";
    const LinkedCase cases[] = {
        {"to a file", "data/rows.csv", true, ""},
        {"dangling", "data/rows.csv", false, ""},
        {"dangling, absolute", folder / "data/rows.csv", false, ""},
        {"through a second link", "second.csv", true, ""},
        {"into a missing folder", "gone/rows.csv", false, "No such file or directory"},
        {"to itself", "rows.csv", false, "Too many levels of symbolic links"},
    };
    const std::string expected = RunWith({"--seed", "3", "--generations", "4"}).out;
    for (const auto& [name, target, targetExists, problem] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::create_directory(folder / "data");
        if (targetExists) WriteFile(folder / "data/rows.csv", "earlier\n");
        std::filesystem::create_symlink("data/rows.csv", folder / "second.csv");
        std::filesystem::create_symlink(target, link);
        const auto outcome = RunWith({"--seed", "3", "--generations", "4", "--csv", link});
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), target);
        if (problem.empty()) {
            ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
            EXPECT_EQ(ReadFile(folder / "data/rows.csv"), expected);
            EXPECT_EQ(Listing(folder / "data"), std::vector<std::string>{"rows.csv"});
        } else {
            EXPECT_EQ(outcome.status, ExitBadInput);
            EXPECT_EQ(outcome.err,
                      "planet-pelik-sim: cannot open '" + link + "' for writing: " + problem + "\n");
        }
        EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"data", "rows.csv", "second.csv"}));
        for (const char* file : {"data", "rows.csv", "second.csv"})
            std::filesystem::remove_all(folder / file);
    }
}

constexpr uid_t Nobody = 65534;

struct SharedFolderCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
};

// Another user may leave a link in a shared sticky folder such as /tmp,
// pointing at a file of whoever runs the program. Such a link is followed
// only when the user or the folder's owner made it, as the kernel's
// protected_symlinks has it.
TEST(OutputSafety, LinkInASharedFolderIsFollowedOnlyWhenItsOwnerIsTrusted)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    const SharedFolderCase cases[] = {
        {"another user's link", 01777, 0, Nobody, false},
        {"own link", 01777, 0, 0, true},
        {"the folder owner's link", 01777, Nobody, Nobody, true},
        {"a folder not sticky", 0777, 0, Nobody, true},
        {"a folder only its owner writes", 01755, 0, Nobody, true},
    };
    const ScratchFolder folder;
    const std::string shared = folder / "shared";
    const std::string victim = folder / "victim.csv";
    const std::string link = shared + "/rows.csv";
    const std::string expected = RunWith({"--seed", "3", "--generations", "4"}).out;
    for (const auto& [name, folderMode, folderOwner, linkOwner, followed] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), folderOwner, 0), 0);
        ASSERT_EQ(::chmod(shared.c_str(), folderMode), 0);
        WriteFile(victim, "earlier\n");
        std::filesystem::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), linkOwner, 0), 0);
        const auto outcome = RunWith({"--seed", "3", "--generations", "4", "--csv", link});
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(Listing(shared), std::vector<std::string>{"rows.csv"});
        if (followed) {
            EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
            EXPECT_EQ(ReadFile(victim), expected);
        } else {
            EXPECT_EQ(outcome.status, ExitBadInput);
            EXPECT_EQ(outcome.err, "planet-pelik-sim: cannot open '" + link +
                                       "' for writing: it is a symbolic link another user made in a shared "
                                       "sticky folder, which is not followed\n");
            EXPECT_EQ(ReadFile(victim), "earlier\n");
        }
        std::filesystem::remove_all(shared);
    }
}

// A process that has ended and been reaped: its id names no process.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

struct LeftoverCase {
    std::string name;
    bool cleared;
    bool otherUser = false;  // owned by another user, where the test may give it away
};

// A killed run leaves its temporary file, named with its process id; the
// next run to the same output removes it, but not what a live process is
// still writing, another output's, another user's, or a name not its own.
TEST(OutputSafety, NextRunClearsWhatADeadRunLeft)
{
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    const std::string dead = std::to_string(EndedProcess());
    const std::string live = std::to_string(::getppid());
    const std::string mine = ".rows.csv.planet-pelik-";
    std::vector<LeftoverCase> cases = {
        {mine + dead + "-a1b2c3.tmp", true},
        {mine + dead + "-a1b2c3.old", true},
        {mine + live + "-d4e5f6.tmp", false},
        {".other.csv.planet-pelik-" + dead + "-a1b2c3.tmp", false},
        {mine + "x" + dead + "-a1b2c3.tmp", false},
        {mine + dead + "-a1b2c3.tmp~", false},
        {"rows.csv.tmp-a1b2c3", false},
    };
    if (::geteuid() == 0) cases.push_back({mine + dead + "-g7h8i9.tmp", false, true});
    WriteFile(rows, "earlier\n");
    std::vector<std::string> expected{"rows.csv"};
    for (const auto& [name, cleared, otherUser] : cases) {
        WriteFile(folder / name, "half a row");
        if (otherUser) {
            ASSERT_EQ(::chown((folder / name).c_str(), Nobody, 0), 0);
        }
        if (!cleared) expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    const auto outcome = RunWith({"--seed", "3", "--generations", "4", "--csv", rows});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_EQ(ReadFile(rows), RunWith({"--seed", "3", "--generations", "4"}).out);
    EXPECT_EQ(Listing(folder / ""), expected);
}

// A run killed after moving the old output aside and before putting the new
// one in place leaves the kept file as the only copy: it goes back, even
// when the run that finds it fails.
TEST(OutputSafety, KeptFileOfADeadRunGoesBackUnderItsName)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const ScratchFolder folder;
    const std::string rows = folder / "rows.csv";
    WriteFile(folder / (".rows.csv.planet-pelik-" + std::to_string(EndedProcess()) + "-a1b2c3.old"),
              "earlier\n");
    const auto outcome = RunWith({"--seed", "3", "--generations", "4", "--csv", rows, "--png", "/dev/full"});
    EXPECT_EQ(outcome.status, ExitWriteFailed) << outcome.err;
    EXPECT_EQ(ReadFile(rows), "earlier\n");
    EXPECT_EQ(Listing(folder / ""), std::vector<std::string>{"rows.csv"});
}

// With SIGXFSZ ignored, a write past `ulimit -f` fails with EFBIG: the
// real program must report it as a failed write and leave nothing.
TEST(OutputSafety, FileSizeLimitFailsTheRunAsAWrite)
{
    const EarlierResults earlier;
    const std::string rows = earlier / "results.csv";
    const std::string command = "trap '' XFSZ; ulimit -f 8; exec '" PELIK_RUNNER_PATH
                                "' --seed 1 --generations 3000 --csv '" +
                                rows + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    for (int c; (c = std::fgetc(pipe)) != EOF;) err.push_back(static_cast<char>(c));
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), ExitWriteFailed);
    EXPECT_EQ(err, "planet-pelik-sim: could not write the CSV to '" + rows +
                       "': File too large; the run is incomplete\n");
    earlier.ExpectUntouched();
}

TEST(OutputSafety, FifoIsWrittenAsAStream)
{
    const ScratchFolder folder;
    const std::string fifo = folder / "rows.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened first, without waiting, so that the runner's open finds a
    // reader; five generations fit in the pipe's buffer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto outcome = RunWith({"--seed", "3", "--generations", "5", "--csv", fifo});
    std::string received(4096, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    ASSERT_GT(got, 0);
    received.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(received, RunWith({"--seed", "3", "--generations", "5"}).out);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "the FIFO was replaced";
    EXPECT_EQ(Listing(folder / ""), std::vector<std::string>{"rows.fifo"});
}

}  // namespace
}  // namespace pelik::runner
