#pragma once

// Whether an ocean of some size can be made on this machine, said before
// anything is allocated: each side in range, and the world's memory within
// what the machine, the process's limits (ulimit -v) and its control group
// leave free. A front end asks before it writes anything; making a world
// asks again.

#include "sim/ocean_size.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace pelik {

// The bytes a world of that size holds: its grids and their working rows,
// the priorities, the parameters and the random engine.
std::uint64_t WorldBytes(OceanSize size);

// What an ocean of that size needs: its world, and what "Put in Fish" and
// "Put in Sharks" work with on the way (scatter.h).
std::uint64_t NeededBytes(OceanSize size);

// The most memory this process may still take, and who says so.
struct MemoryRoom {
    std::uint64_t bytes = 0;
    std::string holder;  // "this machine has", "this process may take (ulimit -v)", ...
};

// The tightest of the limits this system tells of, or nothing when it
// tells of none.
std::optional<MemoryRoom> AvailableMemory();

// One line naming a side out of range, or nothing.
std::optional<std::string> SideProblem(OceanSize size);

// One line naming what stops an ocean of that size being made here: a side
// out of range, or the memory it needs (NeededBytes) beside what there is. Nothing when
// it can be made.
std::optional<std::string> OceanSizeProblem(OceanSize size);
std::optional<std::string> OceanSizeProblem(OceanSize size, const std::optional<MemoryRoom>& room);

// An ocean that does not fit in the memory there is.
class OceanTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Worlds up to this size are made without asking the system: they fit
// wherever the program runs at all, and the asking would cost each of them.
constexpr std::uint64_t UncheckedWorldBytes = std::uint64_t{64} << 20;

// The size itself, or OceanTooLarge (or std::invalid_argument, for a side
// out of range) with OceanSizeProblem's line.
OceanSize RequireOceanFits(OceanSize size);

// Bytes as a person reads them: "512 kB", "2.3 GB".
std::string MemoryText(std::uint64_t bytes);

}  // namespace pelik
