#include "sim/mt19937_state.h"

#include <sstream>

namespace pelik {

// libstdc++ writes the 624 words of the block, then the index of the next one.
Mt19937State ReadState(const std::mt19937& engine)
{
    std::stringstream text;
    text << engine;
    Mt19937State state;
    for (std::uint32_t& word : state.words) text >> word;
    text >> state.position;
    return state;
}

void WriteState(std::mt19937& engine, const Mt19937State& state)
{
    std::stringstream text;
    for (std::uint32_t word : state.words) text << word << ' ';
    text << state.position;
    text >> engine;
}

}  // namespace pelik
