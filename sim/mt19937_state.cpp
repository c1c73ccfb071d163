#include "sim/mt19937_state.h"

#include <sstream>

namespace pelik {

#if !defined(_LIBCPP_VERSION)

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

#else

// libc++ (Emscripten's, for the page) keeps the last 624 words in a ring and
// makes each new word in place as it is drawn, so that at index i the words
// before i belong to the current block and the others to the one before. Its
// stream format leaves the index out, so the ring is reached directly: an
// explicit instantiation may name private members.
namespace {

using Ring = std::mt19937::result_type[Mt19937Words];
struct RingTag {
    using type = Ring std::mt19937::*;
};
struct IndexTag {
    using type = std::size_t std::mt19937::*;
};

template <class Tag, typename Tag::type Member>
struct Expose {
    friend typename Tag::type MemberOf(Tag) { return Member; }
};
Ring std::mt19937::*MemberOf(RingTag);
std::size_t std::mt19937::*MemberOf(IndexTag);
template struct Expose<RingTag, &std::mt19937::__x_>;
template struct Expose<IndexTag, &std::mt19937::__i_>;

constexpr int Shift = 397;
constexpr std::uint32_t Upper = 0x80000000u;
constexpr std::uint32_t Lower = 0x7fffffffu;
constexpr std::uint32_t Matrix = 0x9908b0dfu;

constexpr std::uint32_t Twist(std::uint32_t y) { return (y >> 1) ^ ((y & 1u) != 0 ? Matrix : 0u); }

// Twist's result has its top bit set exactly when y was odd.
constexpr std::uint32_t Untwist(std::uint32_t t)
{
    return (t & Upper) != 0 ? ((t ^ Matrix) << 1) | 1u : t << 1;
}

}  // namespace

// The block is the ring with the rest of its words made, as the next draws
// would make them.
Mt19937State ReadState(const std::mt19937& engine)
{
    const Ring& ring = engine.*MemberOf(RingTag{});
    const std::size_t index = engine.*MemberOf(IndexTag{});
    Mt19937State state;
    for (int j = 0; j < Mt19937Words; ++j) state.words[j] = static_cast<std::uint32_t>(ring[j]);
    if (index == 0) return state;  // the block is used up
    auto& x = state.words;
    for (std::size_t j = index; j < Mt19937Words; ++j) {
        const std::uint32_t y = (x[j] & Upper) | (x[(j + 1) % Mt19937Words] & Lower);
        x[j] = x[(j + Shift) % Mt19937Words] ^ Twist(y);
    }
    state.position = index;
    return state;
}

// Where the block is not used up, the ring holds the words of the block
// before from the position on: they follow from the block, word k of it
// being word k + 397 of the ring (or k - 227 of the block) XOR the twist of
// the old word k's top bit and the next one's low bits. The low bits of the
// old word at the position are never read again. (A position of 0, which
// libstdc++ never writes itself, comes back as the block before with 624.)
void WriteState(std::mt19937& engine, const Mt19937State& state)
{
    Ring& ring = engine.*MemberOf(RingTag{});
    const std::size_t position = state.position % Mt19937Words;
    const auto& block = state.words;
    std::array<std::uint32_t, Mt19937Words> untwisted{};  // top bit of old k, low bits of old k + 1
    std::array<std::uint32_t, Mt19937Words> old{};
    const auto oldWord = [&](std::size_t k) {
        return (untwisted[k] & Upper) | (k > position ? untwisted[k - 1] & Lower : 0u);
    };
    for (std::size_t k = Mt19937Words; k-- > position;) {
        const std::uint32_t added =
            k + Shift >= Mt19937Words ? block[k + Shift - Mt19937Words] : oldWord(k + Shift);
        untwisted[k] = Untwist(block[k] ^ added);
    }
    for (std::size_t k = position; k < Mt19937Words; ++k) old[k] = oldWord(k);
    for (std::size_t k = 0; k < Mt19937Words; ++k)
        ring[k] = k < position || state.position == Mt19937Words ? block[k] : old[k];
    engine.*MemberOf(IndexTag{}) = position;
}

#endif

}  // namespace pelik
