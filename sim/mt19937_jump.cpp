#include "sim/mt19937_jump.h"

#include "sim/mt19937_residue.h"
#include "sim/mt19937_state.h"
#include "sim/mt19937_window.h"

namespace pelik {

// The engine regenerates a block only when a draw finds the old one used up,
// so after the jump it holds the block of the last word drawn, with the index
// just past that word (1..624), like discard.
void JumpAhead(std::mt19937& engine, std::uint64_t draws)
{
    Mt19937State state = ReadState(engine);
    const std::uint64_t leftInBlock = Mt19937Words - state.position;
    if (draws <= leftInBlock) {
        engine.discard(draws);
        return;
    }
    const std::uint64_t beyondBlock = draws - leftInBlock;
    const std::uint64_t laterBlocks = (beyondBlock - 1) / Mt19937Words;
    // A block fresh from seeding may hold low bits in its first word that no
    // step of the recurrence produces, and the polynomial would carry them
    // into the result; one ordinary block step leaves them behind.
    state.words = NextBlock(state.words);
    if (laterBlocks > 0) state.words = ApplyPolynomial(PowerOfT(laterBlocks * Mt19937Words), state.words);
    state.position = beyondBlock - laterBlocks * Mt19937Words;
    WriteState(engine, state);
}

}  // namespace pelik
