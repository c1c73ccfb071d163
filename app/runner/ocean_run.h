#pragma once

// One headless run of the ocean: the world set up from a seed, the CSV of
// population counts as it goes, and the dump of the final grid.

#include "ocean_commands.h"
#include "ocean_world.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

namespace pelik::runner {

// A fresh world with the parameters, initialised with the seed and filled
// with fish, then sharks: generation 0 of a run.
std::unique_ptr<OceanWorld> StartWorld(const SimParams& params, std::uint32_t seed);

void WriteCsvHeader(std::ostream& csv);
void WriteCsvRow(std::ostream& csv, std::int32_t generation, const PopulationCount& count);

// Told the number of each generation as it completes.
using GenerationDone = std::function<void(std::int32_t generation)>;

// The header, the row of the world as it stands (generation 0), then that
// many generations with a row after each. Returns false as soon as the CSV
// stream fails: going on would spend the rest of a long run on lost rows.
bool WriteRun(OceanWorld& world, std::int32_t generations, std::ostream& csv,
              const GenerationDone& done = {});

// One "x y kind breedTimer stomach" line per cell of the current grid whose
// fields are not all zero, x outer and y inner.
void WriteDump(const OceanWorld& world, std::ostream& dump);

}  // namespace pelik::runner
