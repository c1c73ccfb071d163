// Outputs lose nothing: a refused or failed run changes no file, one file
// never takes two outputs, a file appears only when whole, and FIFOs and
// devices are written as streams.

#include "runner/runner_main.h"
#include "tests/runner/runner_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    const ModeCase cases[] = {
        {022, std::nullopt, 0644}, {027, std::nullopt, 0640}, {022, 0600, 0600}, {077, 0664, 0664}};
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

TEST(OutputSafety, LinkedOutputReplacesTheFileAndKeepsTheLink)
{
    const ScratchFolder folder;
    std::filesystem::create_directory(folder / "data");
    WriteFile(folder / "data/rows.csv", "earlier\n");
    std::filesystem::create_symlink("data/rows.csv", folder / "rows.csv");
    const auto outcome = RunWith({"--seed", "3", "--generations", "4", "--csv", folder / "rows.csv"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "rows.csv"));
    EXPECT_EQ(ReadFile(folder / "data/rows.csv"), RunWith({"--seed", "3", "--generations", "4"}).out);
    EXPECT_EQ(Listing(folder / "data"), std::vector<std::string>{"rows.csv"});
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
