#include "experiment/world_state.h"

#include "sim/mt19937_state.h"
#include "sim/ocean_limits.h"
#include "sim/parameter_table.h"
#include "text/quoted.h"
#include "text/seed_text.h"
#include "text/strict_decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <span>
#include <sstream>
#include <vector>

#include <zlib.h>

namespace pelik::experiment {
namespace {

constexpr int EngineWords = static_cast<int>(std::mt19937::state_size);

// The whole text gathered in one string reserved up front and written in one
// go: formatting thousands of numbers through a stream one by one, or
// letting the string grow by copies, costs several times more.
class TextBuffer {
public:
    void Reserve(std::size_t bytes) { text_.reserve(text_.size() + bytes); }

    void Text(std::string_view text) { text_.append(text); }

    // One line: the numbers separated by spaces.
    void Numbers(std::span<const std::int32_t> numbers)
    {
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            char digits[12];
            const auto end = std::to_chars(digits, digits + sizeof digits, numbers[k]).ptr;
            text_.append(digits, end).push_back(k + 1 < numbers.size() ? ' ' : '\n');
        }
    }

    void Numbers(std::initializer_list<std::int32_t> numbers)
    {
        Numbers(std::span(numbers.begin(), numbers.size()));
    }

    std::string_view View() const { return text_; }

    std::string Take() && { return std::move(text_); }

private:
    std::string text_;
};

// The longest line of one cell: two coordinates, a kind and two 32-bit numbers.
constexpr std::size_t CellLineBytes = 2 + 1 + 2 + 1 + 1 + 1 + 11 + 1 + 11 + 1;

// zlib's CRC-32, as gzip and PNG use it: it catches every change of one
// bit, or of a run of bits no longer than 32.
std::uint32_t AddToChecksum(std::uint32_t checksum, std::string_view bytes)
{
    return static_cast<std::uint32_t>(
        crc32_z(checksum, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The bytes from `from` up to `to`. (Emscripten's libc++ has no
// string_view constructor from two pointers.)
std::string_view Between(const char* from, const char* to)
{
    return {from, static_cast<std::size_t>(to - from)};
}

constexpr std::string_view ChecksumKeyword = "crc32";

// Eight lowercase hexadecimal digits.
std::string ChecksumText(std::uint32_t checksum)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int k = 7; k >= 0; --k, checksum >>= 4) text[static_cast<std::size_t>(k)] = Digits[checksum & 0xfu];
    return text;
}

// Thrown inside the reader only; the public functions turn it into a problem.
struct Damaged {
    StateProblem problem;
};

// The text line by line, each split into its words.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text), unsummed_(text.data()) {}

    // The next line's words, valid until the next call; a missing line is damage.
    std::span<const std::string_view> Next(std::string_view expected)
    {
        ++line_;
        if (rest_.empty()) Fail("the file ends where " + std::string(expected) + " should be");
        const auto end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
            // The checksum takes the line as if it ended in LF alone, so
            // that a file whose line ends were made CRLF on the way still
            // matches it.
            checksum_ = AddToChecksum(checksum_, Between(unsummed_, line.data() + line.size()));
            checksum_ = AddToChecksum(checksum_, "\n");
            unsummed_ = rest_.data();
        }
        SplitWords(line);
        return words_;
    }

    // The next line, which must be the keyword followed by `count` numbers.
    std::span<const std::string_view> Keyword(std::string_view keyword, std::size_t count)
    {
        const auto words = Next(std::string("'") + std::string(keyword) + "'");
        if (words.empty() || words[0] != keyword || words.size() != count + 1) {
            Fail("expected '" + std::string(keyword) + "' and " + std::to_string(count) + " number" +
                 (count == 1 ? "" : "s"));
        }
        return words.subspan(1);
    }

    bool AtEnd() const { return rest_.empty(); }

    int LineNumber() const { return line_; }

    // The checksum of the lines read so far, each ending in a newline.
    std::uint32_t Checksum() const { return AddToChecksum(checksum_, Between(unsummed_, rest_.data())); }

    [[noreturn]] void Fail(std::string what) const { throw Damaged{{line_, std::move(what)}}; }

private:
    void SplitWords(std::string_view text)
    {
        words_.clear();
        while (!text.empty()) {
            const auto start = text.find_first_not_of(" \t");
            if (start == std::string_view::npos) break;
            text.remove_prefix(start);
            const auto end = text.find_first_of(" \t");
            words_.push_back(text.substr(0, end));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        }
    }

    std::string_view rest_;
    std::vector<std::string_view> words_;
    int line_ = 0;
    // The text up to unsummed_, with LF line ends, is in checksum_; what
    // follows is added in one go when asked for.
    std::uint32_t checksum_ = 0;  // zlib's for no bytes
    const char* unsummed_;
};

// A stream's whole text, read before anything in it is used, or nothing
// when it is larger than LargestStateText.
std::optional<std::string> WholeText(std::istream& in)
{
    std::string text;
    std::array<char, 1 << 16> chunk;
    do {
        in.read(chunk.data(), chunk.size());
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > LargestStateText) return std::nullopt;
        text.append(chunk.data(), got);
    } while (in);
    return text;
}

StateProblem TooLarge(std::size_t most = LargestStateText)
{
    return {0, "the file holds more than " + std::to_string(most >> 20) +
                   " MiB, more than any state or list of cells of its ocean"};
}

// A priority's five characters, and two cells' lines at their longest.
constexpr std::size_t BytesPerCell = 6 + 2 * (2 * 6 + 2 + 2 * 12);

// The ocean a state's top names (its width and height lines), if it names one.
std::optional<OceanSize> NamedSize(std::string_view start)
{
    const auto number = [start](std::string_view keyword) -> std::optional<std::int32_t> {
        const std::string line = "\n" + std::string(keyword) + " ";
        const auto at = start.find(line);
        if (at == std::string_view::npos) return std::nullopt;
        const auto begin = at + line.size();
        return ParseInt32(start.substr(begin, start.find('\n', begin) - begin));
    };
    const auto width = number("width");
    const auto height = number("height");
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    return OceanSize{*width, *height};
}

std::int32_t Int32(const LineReader& reader, std::string_view word, std::string_view what)
{
    const auto value = ParseInt32(word);
    if (!value) reader.Fail(std::string(what) + " must be a 32-bit integer, got " + Quoted(word));
    return *value;
}

std::int32_t InRange(const LineReader& reader, std::string_view word, std::string_view what, std::int32_t low,
                     std::int32_t high)
{
    const std::int32_t value = Int32(reader, word, what);
    if (value < low || value > high) {
        reader.Fail(std::string(what) + " must lie in " + std::to_string(low) + ".." + std::to_string(high) +
                    ", got " + std::to_string(value));
    }
    return value;
}

std::uint32_t Uint32(const LineReader& reader, std::string_view word, std::string_view what)
{
    const auto value = ParseUint32(word);
    if (!value)
        reader.Fail(std::string(what) + " must be an integer in " + std::string(kSeedRange) + ", got " +
                    Quoted(word));
    return *value;
}

void AddCellLines(const OceanView& grid, TextBuffer& text)
{
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const Cell cell = grid.At(x, y);
            if (cell == Cell{}) continue;
            text.Numbers({x, y, cell.kind, cell.breedTimer, cell.stomach});
        }
    }
}

// The section's name and how many cells follow, then the cells.
void AddCellSection(const OceanView& grid, std::string_view section, TextBuffer& text)
{
    int count = 0;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) count += grid.At(x, y) != Cell{} ? 1 : 0;
    }
    text.Reserve(section.size() + 8 + static_cast<std::size_t>(count) * CellLineBytes);
    text.Text(section);
    text.Text(" ");
    text.Numbers({count});
    AddCellLines(grid, text);
}

// "end", then the checksum of everything before the checksum's own line.
void AddEnd(TextBuffer& text)
{
    constexpr std::string_view End = "end\n";
    text.Reserve(End.size() + ChecksumKeyword.size() + 10);
    text.Text(End);
    const std::string checksum = ChecksumText(AddToChecksum(0, text.View()));
    text.Text(ChecksumKeyword);
    text.Text(" ");
    text.Text(checksum);
    text.Text("\n");
}

// One "x y kind breedTimer stomach" line onto the grid; a cell may be listed once.
void ReadCell(const LineReader& reader, std::span<const std::string_view> words, OceanGrid& grid,
              std::vector<bool>& listed)
{
    if (words.size() != 5) reader.Fail("expected a cell: 'x y kind breedTimer stomach'");
    const int x = InRange(reader, words[0], "x", 0, grid.Width() - 1);
    const int y = InRange(reader, words[1], "y", 0, grid.Height() - 1);
    const auto seen = listed.begin() + std::int64_t{x} * grid.Height() + y;
    if (*seen) reader.Fail("cell " + std::to_string(x) + " " + std::to_string(y) + " is listed twice");
    *seen = true;
    grid[x][y] = Cell{InRange(reader, words[2], "kind", Empty, Shark), Int32(reader, words[3], "breedTimer"),
                      Int32(reader, words[4], "stomach")};
}

void ReadCellSection(LineReader& reader, std::string_view section, OceanGrid& grid)
{
    const std::int64_t cells = grid.Size().Cells();
    const auto count = InRange(reader, reader.Keyword(section, 1)[0], "the number of cells", 0,
                               static_cast<std::int32_t>(std::min<std::int64_t>(cells, INT32_MAX)));
    std::vector<bool> listed(static_cast<std::size_t>(cells), false);
    for (int k = 0; k < count; ++k) ReadCell(reader, reader.Next("a cell"), grid, listed);
}

// The version the file says it is.
int ReadHeader(LineReader& reader)
{
    const auto words = reader.Next("the header");
    if (words.size() != 2 || words[0] != StateMagic) {
        reader.Fail("not a state file: expected '" + std::string(StateMagic) + " " +
                    std::to_string(StateVersion) + "'");
    }
    for (int version = OldestStateVersion; version <= StateVersion; ++version) {
        if (words[1] == std::to_string(version)) return version;
    }
    reader.Fail("state version " + std::string(words[1]) + " is not one this program reads (" +
                std::to_string(OldestStateVersion) + " to " + std::to_string(StateVersion) + ")");
}

// The last line of a version 2 state: the checksum of every line before it.
// Its eight digits are lowercase only, so that no bit of the line can
// change without the line being refused or disagreeing.
void ReadChecksum(LineReader& reader)
{
    const std::uint32_t computed = reader.Checksum();
    const std::string_view written = reader.Keyword(ChecksumKeyword, 1)[0];
    if (written.size() != 8 || written.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        reader.Fail("the checksum must be 8 lowercase hexadecimal digits, got " + Quoted(written));
    if (written != ChecksumText(computed)) {
        throw Damaged{{0, "the contents do not match the checksum on the last line (line " +
                              std::to_string(reader.LineNumber()) +
                              "): the file was damaged or changed after it was saved"}};
    }
}

// Files before the sized version are of 100 x 100 oceans, and name no size.
bool HeldByVersion(const ParameterInfo& parameter, int version)
{
    const bool side = &parameter == &WidthParameter() || &parameter == &HeightParameter();
    return !side || version >= FirstSizedStateVersion;
}

void ReadParameters(LineReader& reader, SimParams& params, int version)
{
    for (const ParameterInfo& parameter : Parameters) {
        if (!HeldByVersion(parameter, version)) continue;
        const auto value = reader.Keyword(parameter.option, 1)[0];
        params.*parameter.field = InRange(reader, value, parameter.option, parameter.least, parameter.most);
    }
}

// The world the file's parameters ask for, or damage naming what stops it
// being made here (the memory it needs beside what there is).
std::unique_ptr<OceanWorld> WorldOfSize(const LineReader& reader, const SimParams& params)
{
    if (const auto problem = OceanSizeProblem(params.Size())) reader.Fail(*problem);
    try {
        return std::make_unique<OceanWorld>(params.Size());
    } catch (const std::exception& failure) {
        reader.Fail(failure.what());
    }
}

// The engine's block of 624 words, then its place in it.
void ReadEngine(LineReader& reader, std::mt19937& engine)
{
    const auto words = reader.Keyword("random", EngineWords + 1);
    Mt19937State state;
    for (int k = 0; k < EngineWords; ++k) state.words[k] = Uint32(reader, words[k], "an engine word");
    state.position = static_cast<std::size_t>(
        InRange(reader, words[EngineWords], "the engine's position", 0, EngineWords));
    WriteState(engine, state);
}

void ReadPriorities(LineReader& reader, PriorityGrid& priorities)
{
    reader.Keyword("priorities", 0);
    const int height = priorities.Height();
    for (const auto column : priorities) {
        const auto words = reader.Next("a column of priorities");
        if (words.size() != static_cast<std::size_t>(height))
            reader.Fail("expected " + std::to_string(height) + " priorities");
        for (int y = 0; y < height; ++y)
            column[y] = InRange(reader, words[y], "a priority", 0, PriorityRange - 1);
    }
}

SavedRun ReadWholeState(LineReader& reader)
{
    const int version = ReadHeader(reader);
    const std::uint32_t seed = Uint32(reader, reader.Keyword("seed", 1)[0], "seed");
    SimParams params;
    ReadParameters(reader, params, version);
    SavedRun run{WorldOfSize(reader, params), seed};
    OceanWorld& world = *run.world;
    world.params = params;
    world.Iterations = Int32(reader, reader.Keyword("iterations", 1)[0], "iterations");
    ReadEngine(reader, world.random);
    ReadPriorities(reader, world.priorities);
    auto cells = std::make_unique<OceanGrid>(world.Size());
    ReadCellSection(reader, "current", *cells);
    SetCurrentGrid(world.grids, *cells);
    auto next = std::make_unique<OceanGrid>(world.Size());
    ReadCellSection(reader, "next", *next);
    if (*next != OceanGrid(world.Size())) reader.Fail("the next grid must be empty between generations");
    reader.Keyword("end", 0);
    if (version >= 2) {
        ReadChecksum(reader);
        if (!reader.AtEnd()) reader.Fail("nothing may follow the checksum");
    } else if (!reader.AtEnd()) {
        reader.Fail("nothing may follow 'end'");
    }
    return run;
}

}  // namespace

std::size_t LargestOceanFileText(std::string_view start, OceanSize size)
{
    if (OpensState(start)) size = NamedSize(start.substr(0, 4096)).value_or(DefaultOceanSize);
    return std::max(LargestStateText, static_cast<std::size_t>(size.Cells()) * BytesPerCell + (1 << 20));
}

void WriteCellLines(const OceanView& grid, std::ostream& out)
{
    TextBuffer text;
    AddCellLines(grid, text);
    const std::string lines = std::move(text).Take();
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
}

std::string StateProblem::Describe() const
{
    return line == 0 ? what : "line " + std::to_string(line) + ": " + what;
}

std::string StateText(const OceanWorld& world, std::uint32_t seed)
{
    std::ostringstream head;
    head << StateMagic << ' ' << StateVersion << '\n' << "seed " << seed << '\n';
    for (const ParameterInfo& parameter : Parameters) {
        head << parameter.option << ' ' << world.params.*parameter.field << '\n';
    }
    head << "iterations " << world.Iterations << '\n' << "random";
    // The block and its index as libstdc++ writes its engine, whatever the library.
    const Mt19937State engine = ReadState(world.random);
    for (const std::uint32_t word : engine.words) head << ' ' << word;
    head << ' ' << engine.position << '\n' << "priorities\n";
    // str() rather than view(), which Emscripten's libc++ lacks; the head is short.
    const std::string headText = head.str();
    TextBuffer text;
    // A priority has at most five digits and its space.
    text.Reserve(headText.size() + static_cast<std::size_t>(world.Size().Cells()) * 6);
    text.Text(headText);
    for (const auto& column : world.priorities) text.Numbers(column);
    AddCellSection(world.grids.CurrentView(), "current", text);
    AddCellSection(world.grids.NextView(), "next", text);
    AddEnd(text);
    return std::move(text).Take();
}

void WriteSavedState(const OceanWorld& world, std::uint32_t seed, std::ostream& out)
{
    const std::string text = StateText(world, seed);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

StateReading ReadStateText(std::string_view text)
{
    LineReader reader(text);
    try {
        return {ReadWholeState(reader), std::nullopt};
    } catch (const Damaged& damage) {
        return {{}, damage.problem};
    }
}

StateReading ReadSavedState(std::istream& in)
{
    const auto text = WholeText(in);
    if (!text) return {{}, TooLarge()};
    return ReadStateText(*text);
}

bool OpensState(std::string_view firstLine) { return firstLine.starts_with(StateMagic); }

CellsReading ReadCellsText(std::string_view text, OceanSize size)
{
    LineReader reader(text);
    auto grid = std::make_unique<OceanGrid>(size);
    std::vector<bool> listed(static_cast<std::size_t>(grid->Size().Cells()), false);
    try {
        while (!reader.AtEnd()) {
            const auto words = reader.Next("a cell");
            if (!words.empty()) ReadCell(reader, words, *grid, listed);
        }
        return {std::move(grid), std::nullopt};
    } catch (const Damaged& damage) {
        return {nullptr, damage.problem};
    }
}

OceanFileReading ReadOceanFileText(std::string_view text, OceanSize size)
{
    if (const std::size_t most = LargestOceanFileText(text, size); text.size() > most)
        return {.problem = TooLarge(most)};
    if (text.empty()) return {.problem = StateProblem{0, "the file is empty"}};
    if (OpensState(text)) {
        StateReading state = ReadStateText(text);
        return {.run = std::move(state.run), .problem = std::move(state.problem)};
    }
    CellsReading cells = ReadCellsText(text, size);
    if (!cells.problem && *cells.grid == OceanGrid(size))
        return {.problem = StateProblem{0, "the file lists no cell, so the ocean would stay empty"}};
    return {.cells = std::move(cells.grid), .problem = std::move(cells.problem)};
}

}  // namespace pelik::experiment
