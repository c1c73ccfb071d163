#include "sim/mt19937_window.h"

#include <algorithm>
#include <vector>

namespace pelik {
namespace {

constexpr int MiddleOffset = 397;
constexpr std::uint32_t UpperMask = 0x80000000u;
constexpr std::uint32_t TwistMatrix = 0x9908b0dfu;

// The word 624 places after words[0], from words[0], words[1] and words[397].
std::uint32_t NextWord(const std::uint32_t* words)
{
    const std::uint32_t joined = (words[0] & UpperMask) | (words[1] & ~UpperMask);
    return words[MiddleOffset] ^ (joined >> 1) ^ ((0u - (joined & 1u)) & TwistMatrix);
}

void XorInto(std::uint32_t* target, const Mt19937Block& source)
{
    for (int i = 0; i < Mt19937Words; ++i) target[i] ^= source[i];
}

}  // namespace

Mt19937Block NextBlock(const Mt19937Block& block)
{
    std::array<std::uint32_t, 2 * Mt19937Words> words;
    std::copy(block.begin(), block.end(), words.begin());
    for (int k = 0; k < Mt19937Words; ++k) words[k + Mt19937Words] = NextWord(&words[k]);
    Mt19937Block next;
    std::copy(words.begin() + Mt19937Words, words.end(), next.begin());
    return next;
}

// Horner's rule, g(F)w = F(...F(F(g_d w) + g_{d-1} w)...) + g_0 w. The words
// are kept in one growing run, so a step appends a word and the window slides
// by one without copying anything.
Mt19937Block ApplyPolynomial(const Mt19937Residue& polynomial, const Mt19937Block& window)
{
    const int degree = Degree(polynomial);
    if (degree < 0) return Mt19937Block{};
    std::vector<std::uint32_t> words(Mt19937Words + static_cast<std::size_t>(degree));
    std::copy(window.begin(), window.end(), words.begin());
    for (int i = degree - 1; i >= 0; --i) {
        const int start = degree - 1 - i;
        words[start + Mt19937Words] = NextWord(&words[start]);
        if (Coefficient(polynomial, i)) XorInto(&words[start + 1], window);
    }
    Mt19937Block result;
    std::copy(words.end() - Mt19937Words, words.end(), result.begin());
    return result;
}

}  // namespace pelik
