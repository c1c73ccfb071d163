#pragma once

// std::mt19937 as a linear map over GF(2). Its untempered words x0, x1, ...
// obey x[k+624] = x[k+397] ^ twist(top bit of x[k], low 31 bits of x[k+1]),
// so one step moves a window of 624 consecutive words on by one word, and a
// polynomial in that step can be applied with shifts and XORs alone.

#include "sim/mt19937_residue.h"
#include "sim/mt19937_state.h"

#include <array>
#include <cstdint>

namespace pelik {

using Mt19937Block = std::array<std::uint32_t, Mt19937Words>;

// The 624 words that follow the block: what the engine computes once it has
// handed out the last word of the block.
Mt19937Block NextBlock(const Mt19937Block& block);

// g(F) applied to the window, F being one step. For g = t^J modulo the
// characteristic polynomial this is the window J steps later, exactly, as
// long as the window was itself produced by the recurrence: only the low 31
// bits of a block's first word lie outside the recurrence's reach, and any
// block after the seeding one has them from the recurrence too.
Mt19937Block ApplyPolynomial(const Mt19937Residue& polynomial, const Mt19937Block& window);

}  // namespace pelik
