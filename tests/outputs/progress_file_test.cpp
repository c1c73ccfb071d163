// The progress files a batch keeps: runs kept whole and in order, read back
// exactly, numbered from the batch's first run, and a set of them cut back
// to the runs every one of them holds.

#include "outputs/progress_file.h"
#include "outputs/kept_runs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace pelik::outputs {
namespace {

class Folder {
public:
    Folder()
        : path_(std::filesystem::temp_directory_path() / ("pelik-progress-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string RunBytes(std::int32_t run)
{
    return std::to_string(run) + ",row\n" + std::to_string(run) + ",more\n";
}

// A progress file holding runs first..first+count-1.
void Keep(const std::filesystem::path& path, std::string_view identity, std::int32_t first,
          std::int32_t count)
{
    ProgressFile file(path);
    ASSERT_EQ(file.Create(identity), "");
    for (std::int32_t run = first; run < first + count; ++run) ASSERT_TRUE(file.Add(run, RunBytes(run)));
}

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Links left at the progress file's names lead nowhere: the file they name
// keeps its bytes, and a progress file is kept, or refused, beside them.
TEST(ProgressFile, LinksAtItsNamesAreNotFollowed)
{
    const Folder folder;
    const auto victim = folder / "victim";
    const auto progress = folder / "rows.csv.planet-pelik-progress";
    std::ofstream(victim) << "precious\n";
    std::filesystem::create_symlink(victim, progress.string() + ".new");
    Keep(progress, "rows seed=1", 0, 2);
    EXPECT_EQ(Contents(victim), "precious\n");
    EXPECT_FALSE(std::filesystem::is_symlink(progress));
    ProgressFile reopened(progress);
    std::int32_t runs = -1;
    ASSERT_EQ(reopened.Reopen("rows seed=1", 0, runs), "");
    EXPECT_EQ(runs, 2);

    std::filesystem::remove(progress);
    std::filesystem::create_symlink(victim, progress);
    ProgressFile linked(progress);
    EXPECT_NE(linked.Reopen("rows seed=1", 0, runs), "");
    EXPECT_EQ(Contents(victim), "precious\n");
}

// A run's bytes may come in pieces, so that no run is held whole: they are
// kept as one run, and a run begun but never ended, as a crash leaves it,
// is cut off when the file is reopened.
TEST(ProgressFile, ARunKeptInPiecesIsOneRunAndOneNotEndedIsCutOff)
{
    const Folder folder;
    const auto path = folder / "rows.csv.planet-pelik-progress";
    const std::string longRun(300000, 'x');
    {
        ProgressFile file(path);
        ASSERT_EQ(file.Create("rows seed=1"), "");
        ASSERT_TRUE(file.Add(0, RunBytes(0)));
        ASSERT_TRUE(file.BeginRun(1));
        for (std::size_t at = 0; at < longRun.size(); at += 7000)
            ASSERT_TRUE(file.AddBytes(std::string_view(longRun).substr(at, 7000)));
        ASSERT_TRUE(file.EndRun());
        ASSERT_TRUE(file.BeginRun(2));
        ASSERT_TRUE(file.AddBytes(RunBytes(2)));
        ASSERT_TRUE(file.Sync());
    }
    ProgressFile reopened(path);
    std::int32_t runs = -1;
    ASSERT_EQ(reopened.Reopen("rows seed=1", 0, runs), "");
    EXPECT_EQ(runs, 2);
    std::ostringstream copied;
    ASSERT_TRUE(reopened.CopyRunsTo(copied));
    EXPECT_EQ(copied.str(), RunBytes(0) + longRun);
}

struct ReopenCase {
    std::int32_t kept;       // runs written from run 3 on
    std::int32_t firstRun;   // where the reopening batch begins
    std::int32_t wholeRuns;  // what it finds
};

TEST(ProgressFile, ReopenedFileHoldsTheRunsNumberedFromTheBatchsFirst)
{
    const Folder folder;
    const ReopenCase cases[] = {{0, 3, 0}, {1, 3, 1}, {6, 3, 6}, {6, 0, 0}, {6, 4, 0}};
    for (const auto& [kept, firstRun, wholeRuns] : cases) {
        SCOPED_TRACE(std::to_string(kept) + " from " + std::to_string(firstRun));
        const auto path = folder / "rows.csv.planet-pelik-progress";
        Keep(path, "rows seed=1", 3, kept);
        ProgressFile file(path);
        std::int32_t runs = -2;
        ASSERT_EQ(file.Reopen("rows seed=1", firstRun, runs), "");
        EXPECT_EQ(runs, wholeRuns);
        std::ostringstream copied;
        ASSERT_TRUE(file.CopyRunsTo(copied));
        std::string expected;
        for (std::int32_t run = 3; run < 3 + wholeRuns; ++run) expected += RunBytes(run);
        EXPECT_EQ(copied.str(), expected);
        // A run added after reopening follows the kept ones.
        ASSERT_TRUE(file.Add(firstRun + runs, RunBytes(firstRun + runs)));
        ASSERT_TRUE(file.Sync());
        ProgressFile again(path);
        ASSERT_EQ(again.Reopen("rows seed=1", firstRun, runs), "");
        EXPECT_EQ(runs, wholeRuns + 1);
    }
    std::int32_t runs = -2;
    ProgressFile missing(folder / "none.planet-pelik-progress");
    EXPECT_EQ(missing.Reopen("rows seed=1", 0, runs), "");
    EXPECT_EQ(runs, -1);
    EXPECT_EQ(ProgressFile::IdentityIn(folder / "rows.csv.planet-pelik-progress"), "rows seed=1");
    EXPECT_EQ(ProgressFile::IdentityIn(folder / "none.planet-pelik-progress"), std::nullopt);
}

// The rows and the summary can hold different runs when a crash came
// between the two writes of one run: both go on from the fewer, and a
// missing progress file starts every output again.
TEST(KeptRuns, OutputsGoOnFromTheRunsAllOfThemHold)
{
    const Folder folder;
    const Console console{std::cout, std::cerr};
    for (const auto& [rowsKept, summaryKept, expected] :
         {std::tuple{5, 4, 4}, std::tuple{4, 5, 4}, std::tuple{3, 3, 3}, std::tuple{0, 2, 0},
          std::tuple{4, -1, -1}}) {
        SCOPED_TRACE(std::to_string(rowsKept) + " and " + std::to_string(summaryKept));
        std::filesystem::remove(folder / "summary.csv.planet-pelik-progress");
        Keep(folder / "rows.csv.planet-pelik-progress", "rows", 0, rowsKept);
        if (summaryKept >= 0) Keep(folder / "summary.csv.planet-pelik-progress", "summary", 0, summaryKept);
        OutputTarget rows("CSV", (folder / "rows.csv").string(), console);
        OutputTarget summary("summary", (folder / "summary.csv").string(), console);
        ASSERT_TRUE(rows.Open() && summary.Open());
        KeptRuns kept({{&rows, "rows"}, {&summary, "summary"}});
        const KeptRuns::Start start = kept.Begin(true, 0);
        ASSERT_EQ(start.problem, "");
        EXPECT_EQ(start.nothingToResume, expected < 0);
        EXPECT_EQ(start.runs, std::max(expected, 0));
        for (const char* name : {"rows.csv.planet-pelik-progress", "summary.csv.planet-pelik-progress"}) {
            ProgressFile file(folder / name);
            std::int32_t runs = -2;
            ASSERT_EQ(file.Reopen(std::string(name).starts_with("rows") ? "rows" : "summary", 0, runs), "");
            EXPECT_EQ(runs, std::max(expected, 0)) << name;
        }
        kept.Remove();
    }
}

}  // namespace
}  // namespace pelik::outputs
