#pragma once

// The full state of a std::mt19937 as libstdc++ keeps it, taken out and put
// back exactly with any C++ library: this is the state that saved worlds
// hold and that the jump ahead works on, so that a world saved by one build
// goes on identically in another.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace pelik {

constexpr int Mt19937Words = 624;

// The engine keeps one block of 624 words and the index of the next word to
// hand out; 624 means the block is used up and the next draw makes a new one.
struct Mt19937State {
    std::array<std::uint32_t, Mt19937Words> words{};
    std::size_t position = Mt19937Words;
};

Mt19937State ReadState(const std::mt19937& engine);
void WriteState(std::mt19937& engine, const Mt19937State& state);

}  // namespace pelik
