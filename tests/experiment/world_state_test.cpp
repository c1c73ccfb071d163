/*
 * Worlds go through the saved-state text and back, and both the world that returns and the way bad
 * text is refused are checked. RunFor builds and steps a world, StateOf turns it into text, Read
 * parses that text, and ExpectSameWorld compares the two ends. The refusal tests edit the text, by
 * line, by character or by bit, and most of them expect a problem naming a line and a fragment of
 * the message. Later tests take the path of a start file, ReadOceanFileText, which accepts a full
 * state or bare cell lines, and then the bare cell format by itself. Line numbers in the
 * expectations count from 1, while indexes into the split lines count from 0.
 */
#include "experiment/world_state.h"

#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "tests/experiment/experiment_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

using testing::Lines;

// Equal arguments must give equal worlds: the tests compare a run of 70 generations with one
// stopped at 30, which works only if nothing but the parameters and the seed steers the run. The
// parameters are set before the ocean is initialized and filled, since those calls receive no
// parameters of their own.
std::unique_ptr<OceanWorld> RunFor(const SimParams& params, std::uint32_t seed, int generations)
{
    auto world = std::make_unique<OceanWorld>();
    world->params = params;
    InitializeOcean(*world, seed);
    PutInFish(*world);
    PutInSharks(*world);
    for (int k = 0; k < generations; ++k) StepGeneration(*world);
    return world;
}

std::string StateOf(const OceanWorld& world, std::uint32_t seed)
{
    std::ostringstream text;
    WriteSavedState(world, seed, text);
    return text.str();
}

// A fresh stream for each text, so the line numbers in a reported problem count from the start of
// that text.
StateReading Read(const std::string& text)
{
    std::istringstream in(text);
    return ReadSavedState(in);
}

// The next grid is compared as well as the current one, and the engine by its whole state, so
// equal worlds also draw the same numbers from here on. A difference does not end the test, so one
// call can report several.
void ExpectSameWorld(const OceanWorld& a, const OceanWorld& b)
{
    EXPECT_TRUE(ToGrid(a.grids.CurrentView()) == ToGrid(b.grids.CurrentView()));
    EXPECT_TRUE(ToGrid(a.grids.NextView()) == ToGrid(b.grids.NextView()));
    EXPECT_TRUE(a.priorities == b.priorities);
    EXPECT_EQ(a.params, b.params);
    EXPECT_EQ(a.Iterations, b.Iterations);
    EXPECT_TRUE(a.random == b.random);
}

// Saving after G1 generations, loading and running G2 more is one run of
// G1 + G2: grids, counters and the engine's following draws.
TEST(WorldState, SavedAndLoadedWorldGoesOnAsIfNeverStopped)
{
    // The ends of the 32-bit range must survive being written and read as decimal text. The least
    // value is spelled as a subtraction because 2147483648 does not fit an int, so it could not
    // simply be negated as one.
    const SimParams extreme{
        .FishGestation = -2147483647 - 1, .SharksGestation = 2147483647, .SharksStomachSize = 1073741824};
    // Both seeds and both parameter sets take the same path: 30 generations, a save and load, then
    // 40 more, against 70 without a stop. The second seed, 4294967295, is the largest 32-bit
    // unsigned value.
    for (const auto& [params, seed] : {std::pair{SimParams{}, 7u}, std::pair{extreme, 4294967295u}}) {
        auto whole = RunFor(params, seed, 70);
        auto first = RunFor(params, seed, 30);
        const StateReading loaded = Read(StateOf(*first, seed));
        // This has to stop the test, because a refused state leaves no world to dereference below.
        // The description after it is evaluated only on failure, so the absent problem is not
        // touched when loading succeeds.
        ASSERT_FALSE(loaded.problem) << loaded.problem->Describe();
        EXPECT_EQ(loaded.run.seed, seed);
        // Compared once before stepping and once after: the first shows that loading restores the
        // saved moment, the second that nothing outside the compared fields changes what follows.
        ExpectSameWorld(*loaded.run.world, *first);
        for (int k = 0; k < 40; ++k) StepGeneration(*loaded.run.world);
        ExpectSameWorld(*loaded.run.world, *whole);
        EXPECT_EQ(StateOf(*loaded.run.world, seed), StateOf(*whole, seed));
    }
}

TEST(WorldState, EngineMidBlockAndLeftoversInWaterSurviveTheTrip)
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 3);
    // Stopping inside a block makes the position matter: with the right 624 words but the wrong
    // position, the next draw would differ.
    for (int k = 0; k < 500; ++k) world->random();  // part-way through a block of 624
    // An empty cell with a stomach value is lost by a writer that goes by kind alone. The next
    // cell puts both integer limits in the grid's last corner.
    world->grids.SetCurrent(0, 5, {Empty, 0, 2});
    world->grids.SetCurrent(99, 99, {Shark, -2147483647 - 1, 2147483647});
    const StateReading loaded = Read(StateOf(*world, 3));
    ASSERT_FALSE(loaded.problem) << loaded.problem->Describe();
    ExpectSameWorld(*loaded.run.world, *world);
    // This draw advances both engines, so it comes after the comparison of the worlds.
    EXPECT_EQ(loaded.run.world->random(), world->random());
}

struct Damage {
    const char* name;
    int line;             // of the original text that is changed
    std::string replace;  // what the line becomes; "" removes it
    int reported;         // the line the problem must name
    const char* named;    // a fragment of the message
};

// A column of priorities whose first is the given text, the others 0.
std::string PriorityRow(const std::string& first)
{
    // `first` stands for y = 0, so the loop starts at 1 and the row has as many numbers as the
    // ocean is high. A bad first number is then the row's one fault.
    std::string row = first;
    for (int y = 1; y < DefaultOceanSize.height; ++y) row += " 0";
    return row;
}

// Line numbers of a state: 1 header, 2 seed, 3-9 parameters (the five of
// the model, then width and height), 10 iterations, 11 random,
// 12 "priorities", 13-112 priorities, 113 "current N", cells...
const Damage Damages[] = {
    {"foreign", 1, "<?xml version=\"1.0\"?>", 1, "not a state file"},
    {"later version", 1, "planet-pelik-state 4", 1, "version 4"},
    {"negative seed", 2, "seed -1", 2, "seed"},
    {"parameter misnamed", 4, "fish-gestatio 5", 4, "'fish-gestation'"},
    {"parameter too big", 5, "shark-pop 2147483648", 5, "32-bit"},
    {"parameter missing", 7, "", 7, "'stomach-size'"},
    {"no width", 8, "", 8, "'width'"},
    {"width of none", 8, "width 0", 8, "width must lie in 1..65535, got 0"},
    {"height past the largest", 9, "height 65536", 9, "height must lie in 1..65535, got 65536"},
    {"iterations not a number", 10, "iterations 1e3", 10, "iterations"},
    {"engine short", 11, "random 1 2 3", 11, "625 numbers"},
    {"priority row missing", 13, "", 112, "100 priorities"},
    {"priority out of range", 14, PriorityRow("1000"), 14, "priority"},
    {"priorities end early", 112, "priorities", 112, "100 priorities"},
};

TEST(WorldState, DamagedFileNamesItsLineAndLoadsNothing)
{
    // The checksum line stays as it was while the text above it changes. The expected lines
    // therefore also show that a fault found in the contents is reported in place of the mismatch
    // at the end.
    const auto world = RunFor({}, 5, 3);
    const std::vector<std::string> lines = Lines(StateOf(*world, 5));
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        std::string text;
        for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
            // `damage.line` counts from 1 and `k` from 0. An empty replacement adds nothing, not
            // even a newline, so the lines below move up by one.
            if (k + 1 != damage.line) {
                text += lines[k] + "\n";
            } else if (!damage.replace.empty()) {
                text += damage.replace + "\n";
            }
        }
        const StateReading loaded = Read(text);
        ASSERT_TRUE(loaded.problem);
        EXPECT_EQ(loaded.run.world, nullptr);
        EXPECT_EQ(loaded.problem->line, damage.reported) << loaded.problem->Describe();
        EXPECT_NE(loaded.problem->what.find(damage.named), std::string::npos) << loaded.problem->what;
    }
}

// Hand-made states around the cell sections, each with the line at fault:
// version 1, which has no checksum, as a hand-made state would be.
TEST(WorldState, DamagedCellsAndEndingsNameTheirLine)
{
    // A world that was never initialized has empty grids, which fixes the line count: 12 lines up
    // to "priorities", 100 rows, then "current 0", "next 0", "end" and the checksum make 116.
    const auto world = std::make_unique<OceanWorld>();
    const std::vector<std::string> lines = Lines(StateOf(*world, 0));
    ASSERT_EQ(lines.size(), 116u);  // empty grids: "current 0", "next 0", "end", the checksum
    // Version 1 names no size: its head is the current one's without it.
    std::string head = "planet-pelik-state 1\n";
    for (int k = 1; k < 112; ++k) {
        if (!lines[k].starts_with("width ") && !lines[k].starts_with("height ")) head += lines[k] + "\n";
    }
    const struct {
        const char* tail;
        int line;
        const char* named;
    } cases[] = {
        {"current 1\n4 5 3 0 0\nnext 0\nend\n", 112, "kind"},
        {"current 1\n100 5 1 0 0\nnext 0\nend\n", 112, "x"},
        {"current 2\n4 5 1 0 0\n4 5 2 0 0\nnext 0\nend\n", 113, "listed twice"},
        {"current 2\n4 5 1 0 0\n", 113, "ends"},
        {"current 0\nnext 1\n1 1 1 0 0\nend\n", 113, "empty between generations"},
        {"current 0\nnext 0\n", 113, "'end'"},
        {"current 0\nnext 0\nend\nmore\n", 113, "follow"},
        {"current -1\nnext 0\nend\n", 111, "number of cells"},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.tail);
        const StateReading loaded = Read(head + damage.tail);
        ASSERT_TRUE(loaded.problem);
        EXPECT_EQ(loaded.problem->line, damage.line) << loaded.problem->Describe();
        EXPECT_NE(loaded.problem->what.find(damage.named), std::string::npos) << loaded.problem->what;
    }
    // The same head with a sound tail loads, so the refusals above come from the tails and not
    // from the head.
    EXPECT_FALSE(Read(head + "current 0\nnext 0\nend\n").problem);
}

// The text's lines, each ending in a newline.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// A saved state ends in its checksum; a version 1 state has none and still
// loads, and each version refuses the other's ending. Versions before 3
// name no size: they are of 100 x 100 oceans.
TEST(WorldState, OnlyVersion2EndsInAChecksumAndVersion1StillLoads)
{
    const auto world = RunFor({}, 9, 4);
    std::vector<std::string> lines = Lines(StateOf(*world, 9));
    ASSERT_EQ(lines.front(), "planet-pelik-state 3");
    ASSERT_EQ(lines[7], "width 100");
    ASSERT_EQ(lines[8], "height 100");
    lines.erase(lines.begin() + 7, lines.begin() + 9);
    lines.front() = "planet-pelik-state 2";
    ASSERT_EQ(lines[lines.size() - 2], "end");
    ASSERT_EQ(lines.back().rfind("crc32 ", 0), 0u);
    const std::string checksum = lines.back();
    lines.pop_back();
    // Kept while the header still says version 2, so this copy lacks nothing but its checksum. The
    // lines themselves go on to become the version 1 text.
    const std::vector<std::string> unsealed = lines;
    lines.front() = "planet-pelik-state 1";
    const StateReading old = Read(Joined(lines));
    ASSERT_FALSE(old.problem) << old.problem->Describe();
    ExpectSameWorld(*old.run.world, *world);
    EXPECT_EQ(old.run.seed, 9u);

    // The line of 'end', taken before the checksum is put back. A missing or misspelled checksum
    // is thus at `last` + 1. The current format has two size lines more, which puts its checksum
    // at `last` + 3, the line named when something follows it.
    const int last = static_cast<int>(lines.size());
    lines.push_back(checksum);
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* named;
    } cases[] = {
        {"version 1 with a checksum", Joined(lines), last, "nothing may follow 'end'"},
        {"version 2 without one", Joined(unsealed), last + 1, "ends where 'crc32'"},
        {"keyword in capitals", Joined(unsealed) + "CRC32 0000000A\n", last + 1, "'crc32'"},
        {"checksum in capitals", Joined(unsealed) + "crc32 " + std::string(8, 'A') + "\n", last + 1,
         "lowercase"},
        {"more after it", StateOf(*world, 9) + "\n", last + 3, "follow the checksum"},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        const StateReading loaded = Read(damage.text);
        ASSERT_TRUE(loaded.problem);
        EXPECT_EQ(loaded.problem->line, damage.line) << loaded.problem->Describe();
        EXPECT_NE(loaded.problem->what.find(damage.named), std::string::npos) << loaded.problem->what;
    }
}

// A number changed to another that reads well is caught by the checksum
// alone; line ends made CRLF on the way are not a change.
TEST(WorldState, ChecksumRefusesAChangedNumberButNotCrlfLineEnds)
{
    const auto world = RunFor({}, 2, 6);
    const std::string text = StateOf(*world, 2);
    std::string changed = text;
    // The newlines around it pin the match to the whole line, 14 characters long. The count is 6
    // because the world was stepped six times; if it were not found, replace would throw.
    changed.replace(changed.find("\niterations 6\n"), 14, "\niterations 7\n");
    const StateReading loaded = Read(changed);
    ASSERT_TRUE(loaded.problem);
    EXPECT_EQ(loaded.run.world, nullptr);
    EXPECT_EQ(loaded.problem->Describe(), "the contents do not match the checksum on the last line (line " +
                                              std::to_string(Lines(text).size()) +
                                              "): the file was damaged or changed after it was saved");

    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const StateReading converted = Read(crlf);
    ASSERT_FALSE(converted.problem) << converted.problem->Describe();
    ExpectSameWorld(*converted.run.world, *world);
}

// Every change of one bit is refused, as --load-state reads a file: in the
// header and the parameters, the cells and the checksum, each bit of each
// byte; in the engine's words and the priorities, a spread sample. Without
// the checksum a flipped digit loads as another world.
TEST(WorldState, NoSingleBitFlipLoadsAsAnotherWorld)
{
    const auto world = RunFor({.FishBeginPop = 12, .SharksBeginPop = 3}, 31, 5);
    const std::string text = StateOf(*world, 31);
    const std::size_t engine = text.find("\nrandom ");
    const std::size_t cells = text.find("\ncurrent ");
    ASSERT_NE(cells, std::string::npos);
    int tried = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Bytes strictly between the two marks are the engine's words and the priorities, where
        // one in 251 is tried. Everything outside them is tried in full, including the newlines
        // the marks point at.
        if (at > engine && at < cells && at % 251 != 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = text;
            // A flip can give another valid character: '6' is 0x36, and with bit 0 flipped it is
            // 0x37, '7'. Such a number still parses, which leaves the checksum to refuse it.
            flipped[at] = static_cast<char>(static_cast<unsigned char>(flipped[at]) ^ (1u << bit));
            // Read as a start file, because a flip in the header can make the text stop looking
            // like a state, and it must not then pass as cell lines either.
            const OceanFileReading loaded = ReadOceanFileText(flipped);
            ++tried;
            if (!loaded.problem)
                ADD_FAILURE() << "bit " << bit << " of byte " << at << " ('" << text[at] << "') loaded";
        }
    }
    // More than 4000 flips means more than 500 bytes tried, so the test cannot pass by having
    // skipped nearly everything.
    EXPECT_GT(tried, 4000) << tried;
}

// What --load-state reads: nothing at all, or no cell, would start a run of
// empty water, so it is refused; cells are still cells, and a state a state.
TEST(WorldState, StartFileThatIsEmptyOrListsNoCellIsRefused)
{
    const auto world = RunFor({}, 3, 1);
    const struct {
        std::string text;
        const char* said;  // "" when it loads
        bool state;
    } cases[] = {
        {"", "the file is empty", false},
        {"\n\n  \n", "the file lists no cell, so the ocean would stay empty", false},
        {"4 4 1 0 0\n", "", false},
        {StateOf(*world, 3), "", true},
    };
    for (const auto& start : cases) {
        SCOPED_TRACE(start.text.substr(0, 20));
        const OceanFileReading loaded = ReadOceanFileText(start.text);
        if (*start.said != '\0') {
            ASSERT_TRUE(loaded.problem);
            EXPECT_EQ(loaded.problem->Describe(), start.said);
            EXPECT_EQ(loaded.cells, nullptr);
            continue;
        }
        ASSERT_FALSE(loaded.problem) << loaded.problem->Describe();
        // Exactly one of the two results is filled: a world for a full state, a grid for bare
        // cells. Callers can tell by the pointers which kind of file it was.
        EXPECT_EQ(loaded.run.world != nullptr, start.state);
        EXPECT_EQ(loaded.cells != nullptr, !start.state);
    }
}

TEST(WorldState, EngineWordsAndPositionMustBeTheEnginesOwn)
{
    const auto world = std::make_unique<OceanWorld>();
    std::vector<std::string> lines = Lines(StateOf(*world, 0));
    const std::string random = lines[10];
    // Each case goes one past a limit: position 625 after a block of 624 words, and 4294967296,
    // which is 2 to the 32nd, for a 32-bit word.
    for (const auto& [from, to, named] :
         {std::tuple{std::string(" 624"), std::string(" 625"), "position"},
          std::tuple{std::string("random 5489 "), std::string("random 4294967296 "), "engine word"}}) {
        ASSERT_NE(random.find(from), std::string::npos);
        lines[10] = random;
        // Searched from the end, because " 624" could also begin one of the words, while the
        // position is the last number. The line is restored first, so each case carries a single
        // change.
        lines[10].replace(lines[10].rfind(from), from.size(), to);
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        const StateReading loaded = Read(text);
        ASSERT_TRUE(loaded.problem) << to;
        EXPECT_EQ(loaded.problem->line, 11);
        EXPECT_NE(loaded.problem->what.find(named), std::string::npos) << loaded.problem->what;
    }
}

// The cells are set out of order and come out by x, then by y within each x: (0, 99) before (42,
// 17), and (99, 0) last. A fish with both counters at zero is listed for its kind, and an empty
// cell for its stomach alone.
TEST(WorldState, CellLinesListEveryCellWithAnyFieldSetInScanOrder)
{
    auto world = std::make_unique<OceanWorld>();
    world->grids.SetCurrent(99, 0, {Shark, 3, -4});
    world->grids.SetCurrent(0, 99, {Fish, 7, 0});
    world->grids.SetCurrent(0, 5, {Empty, 0, 2});  // left behind by a newborn shark's stomach draw
    world->grids.SetCurrent(42, 17, {Fish, 0, 0});
    world->grids.SetCurrent(42, 18, {Shark, std::numeric_limits<std::int32_t>::min(), 2147483647});
    std::ostringstream dump;
    WriteCellLines(world->grids.CurrentView(), dump);
    EXPECT_EQ(dump.str(),
              "0 5 0 0 2\n"
              "0 99 1 7 0\n"
              "42 17 1 0 0\n"
              "42 18 2 -2147483648 2147483647\n"
              "99 0 2 3 -4\n");
}

// There is no header or count either, so the dump of an empty ocean is the empty text, which
// ReadOceanFileText refuses as a start file.
TEST(WorldState, EmptyOceanHasNoCellLines)
{
    const auto world = std::make_unique<OceanWorld>();
    std::ostringstream dump;
    WriteCellLines(world->grids.CurrentView(), dump);
    EXPECT_EQ(dump.str(), "");
}

TEST(WorldState, CellsAsTheDumpWritesThemReadBackAsTheGrid)
{
    const auto world = RunFor({}, 11, 25);
    std::ostringstream dump;
    WriteCellLines(world->grids.CurrentView(), dump);
    const CellsReading cells = ReadCellsText(dump.str());
    ASSERT_FALSE(cells.problem) << cells.problem->Describe();
    EXPECT_TRUE(*cells.grid == ToGrid(world->grids.CurrentView()));
    // The dump has no header line, and that is what separates the two formats a start file may
    // have.
    EXPECT_FALSE(OpensState(dump.str()));
    EXPECT_TRUE(OpensState(StateOf(*world, 11)));
}

TEST(WorldState, HandDrawnCellsWithAFaultNameTheirLine)
{
    const struct {
        const char* text;
        int line;
        const char* named;
    } cases[] = {
        {"1 1 1 0 0\n\n2 2 7 0 0\n", 3, "kind"},           {"1 1 1 0\n", 1, "x y kind breedTimer stomach"},
        {"1 1 1 0 0\r\n1 1 2 0 0\r\n", 2, "listed twice"}, {"-1 0 1 0 0\n", 1, "x"},
        {"0 0 1 0 99999999999\n", 1, "stomach"},
    };
    for (const auto& drawn : cases) {
        SCOPED_TRACE(drawn.text);
        const CellsReading cells = ReadCellsText(drawn.text);
        ASSERT_TRUE(cells.problem);
        EXPECT_EQ(cells.grid, nullptr);
        EXPECT_EQ(cells.problem->line, drawn.line);
        EXPECT_NE(cells.problem->what.find(drawn.named), std::string::npos) << cells.problem->what;
    }
}

}  // namespace
}  // namespace pelik::experiment
