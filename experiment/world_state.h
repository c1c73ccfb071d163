#pragma once

// The whole world as versioned text, to stop a run and go on later exactly
// where it stopped: both grids, the priorities, the parameters, Iterations
// and the random engine's state, with the seed the run's rows name. And a
// plain list of cells, as the dump writes them, to start from an ocean drawn
// by hand. docs/file-formats.md describes both.

#include "sim/ocean_world.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelik::experiment {

inline constexpr std::string_view StateMagic = "planet-pelik-state";
// The version written. Version 3 holds the ocean's width and height among
// the parameters; version 2 adds a last line, "crc32" and the CRC-32 of
// every line before it, so that a damaged file is refused rather than
// loaded as another world. Versions 1 and 2, of 100 x 100 oceans, are
// still read.
inline constexpr int StateVersion = 3;
inline constexpr int OldestStateVersion = 1;
inline constexpr int FirstSizedStateVersion = 3;

// Far more than a state of 100 x 100 (about 300 KB) or a list of its
// cells: a wrong file named by mistake, even an endless one, is refused
// rather than read into memory whole. A larger ocean's file may hold more:
// what its size allows (LargestOceanFileText).
inline constexpr std::size_t LargestStateText = std::size_t{64} << 20;

// The most text a start file may hold: LargestStateText, or for a state
// whose top names a larger ocean, or cells placed in one of `size`, what
// one of that size can hold.
std::size_t LargestOceanFileText(std::string_view start, OceanSize size);

// What is wrong with a file, and on which line (counted from 1).
struct StateProblem {
    int line = 0;  // 0: the file as a whole
    std::string what;

    // "line 12: expected ...", or what alone for the whole file
    std::string Describe() const;
};

// A world with the seed its run began from.
struct SavedRun {
    std::unique_ptr<OceanWorld> world;
    std::uint32_t seed = 0;
};

// The state's whole text, and the same written to a stream.
std::string StateText(const OceanWorld& world, std::uint32_t seed);
void WriteSavedState(const OceanWorld& world, std::uint32_t seed, std::ostream& out);

// Exactly one of the two is set: the whole world, or the first problem. A
// file is read to its end before anything is handed out, so a damaged one
// is never half-loaded.
struct StateReading {
    SavedRun run;
    std::optional<StateProblem> problem;
};

StateReading ReadStateText(std::string_view text);
StateReading ReadSavedState(std::istream& in);

// Whether a file's first line opens a state rather than a list of cells.
bool OpensState(std::string_view firstLine);

// One "x y kind breedTimer stomach" line per cell whose fields are not all
// zero, x outer and y inner: the dump's format, and the cells of a state.
void WriteCellLines(const OceanView& grid, std::ostream& out);

// "x y kind breedTimer stomach" lines, as the dump writes them, as a grid
// of the given size; cells not listed are empty water. Each cell may be
// listed once, must lie in the ocean, and its kind must be 0, 1 or 2.
struct CellsReading {
    std::unique_ptr<OceanGrid> grid;
    std::optional<StateProblem> problem;
};

CellsReading ReadCellsText(std::string_view text, OceanSize size = DefaultOceanSize);

// An ocean file (ocean_file.h), told apart by its first line: a whole state, or
// the cells of an ocean drawn by hand. Exactly one of the three is set.
struct OceanFileReading {
    SavedRun run;
    std::unique_ptr<OceanGrid> cells;
    std::optional<StateProblem> problem;
};

// A start file's whole text, read once by the caller so that a pipe works as
// a file does: one larger than any state is refused, and so is an empty
// one, or one with no cell, which would start a run of empty water. The
// cells of an ocean drawn by hand are placed in one of the given size; a
// state brings its own.
OceanFileReading ReadOceanFileText(std::string_view text, OceanSize size = DefaultOceanSize);

}  // namespace pelik::experiment
