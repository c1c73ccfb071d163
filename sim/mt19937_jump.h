#pragma once

// Moving a std::mt19937 far ahead without drawing the numbers in between.

#include <cstdint>
#include <random>

namespace pelik {

// Leaves the engine exactly as engine.discard(draws) would, block and index
// within the block included, in a few milliseconds for any distance. The
// engine's index must be one it can reach by itself (0..624).
void JumpAhead(std::mt19937& engine, std::uint64_t draws);

}  // namespace pelik
