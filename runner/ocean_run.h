#pragma once

// One headless run of the ocean: the world set up from a seed, the CSV of
// population counts as it goes, and the dump of the final grid.

#include "sim/ocean_commands.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

namespace pelik::runner {

// The counts of a run, indexed by generation (0 is the fill).
using Series = std::vector<PopulationCount>;

// A fresh world with the parameters, initialised with the seed and filled
// with fish, then sharks: generation 0 of a run.
std::unique_ptr<OceanWorld> StartWorld(const SimParams& params, std::uint32_t seed);

void WriteCsvHeader(std::ostream& csv);
void WriteCsvRow(std::ostream& csv, std::int32_t generation, const PopulationCount& count);

// A batch's CSV: each row also names its run and the run's seed.
void WriteBatchCsvHeader(std::ostream& csv);
void WriteBatchCsvRows(std::ostream& csv, std::int32_t run, std::uint32_t seed, const Series& series);

// Told each generation's number and counts, generation 0 first; returning
// false stops the run there.
using CountTaken = std::function<bool(std::int32_t generation, const PopulationCount& count)>;

// Counts the world as it stands (generation 0), then steps it that many
// generations, counting after each. Returns false when take stopped it.
bool RunGenerations(OceanWorld& world, std::int32_t generations, const CountTaken& take);

// Told the number of each generation as it completes.
using GenerationDone = std::function<void(std::int32_t generation)>;

// Asked after each whole row or run; true stops the work there.
using StopRequested = std::function<bool()>;

// The header, the row of the world as it stands (generation 0), then that
// many generations with a row after each. Returns false as soon as the CSV
// stream fails, since going on would spend the rest of a long run on lost
// rows, or when stop asks for it after a row. With series, every count is
// also appended to it.
bool WriteRun(OceanWorld& world, std::int32_t generations, std::ostream& csv, const GenerationDone& done = {},
              Series* series = nullptr, const StopRequested& stop = {});

// One "x y kind breedTimer stomach" line per cell of the current grid whose
// fields are not all zero, x outer and y inner.
void WriteDump(const OceanWorld& world, std::ostream& dump);

}  // namespace pelik::runner
