#include "sim/mt19937_residue.h"

#include "sim/mt19937_characteristic.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace pelik {
namespace {

// A product of two residues before reduction: degree up to 2 * 19936.
using Product = std::array<std::uint64_t, 2 * ResidueWords>;

constexpr int TopWord = Mt19937Degree / 64;  // holds t^19937, bit 33 of word 311
constexpr int TopBit = Mt19937Degree % 64;

// value * t^shift XORed into the words, which must be long enough.
template <std::size_t N>
void XorAt(std::array<std::uint64_t, N>& words, int shift, std::uint64_t value)
{
    const int word = shift / 64;
    const int bit = shift % 64;
    words[word] ^= value << bit;
    // The bound always holds here; it is spelled out for GCC's -O3 array-bounds analysis.
    if (bit != 0 && word + 1 < static_cast<int>(N)) words[word + 1] ^= value >> (64 - bit);
}

// value * t^(shift + 19937) reduced: t^19937 is the sum of the polynomial's
// lower terms. Those all lie 623 or more below t^19937, so every bit moves at
// least 623 places down, never into its own word, and one pass from the top
// suffices.
template <std::size_t N>
void FoldDown(std::array<std::uint64_t, N>& words, int shift, std::uint64_t value)
{
    for (std::size_t k = 0; k + 1 < Mt19937CharacteristicExponents.size(); ++k) {
        XorAt(words, shift + Mt19937CharacteristicExponents[k], value);
    }
}

// Squaring over GF(2) only spreads the bits: (sum a_i t^i)^2 = sum a_i t^2i.
std::uint64_t SpreadBits(std::uint32_t half)
{
    std::uint64_t x = half;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFu;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFu;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Fu;
    x = (x | (x << 2)) & 0x3333333333333333u;
    x = (x | (x << 1)) & 0x5555555555555555u;
    return x;
}

Mt19937Residue Reduce(Product& product)
{
    for (int word = 2 * ResidueWords - 1; word > TopWord; --word) {
        const std::uint64_t high = product[word];
        if (high == 0) continue;
        product[word] = 0;
        FoldDown(product, 64 * word - Mt19937Degree, high);
    }
    const std::uint64_t high = product[TopWord] >> TopBit;
    product[TopWord] ^= high << TopBit;
    FoldDown(product, 0, high);
    Mt19937Residue residue;
    std::copy(product.begin(), product.begin() + ResidueWords, residue.begin());
    return residue;
}

Mt19937Residue Square(const Mt19937Residue& residue)
{
    Product product;
    for (int k = 0; k < ResidueWords; ++k) {
        product[2 * k] = SpreadBits(static_cast<std::uint32_t>(residue[k]));
        product[2 * k + 1] = SpreadBits(static_cast<std::uint32_t>(residue[k] >> 32));
    }
    return Reduce(product);
}

void MultiplyByT(Mt19937Residue& residue)
{
    for (int k = ResidueWords - 1; k > 0; --k) residue[k] = (residue[k] << 1) | (residue[k - 1] >> 63);
    residue[0] <<= 1;
    const std::uint64_t high = residue[TopWord] >> TopBit;
    residue[TopWord] ^= high << TopBit;
    FoldDown(residue, 0, high);
}

}  // namespace

// Left to right binary powering. The longest run of leading bits of the
// exponent whose value is below the degree gives a single term to start from.
Mt19937Residue PowerOfT(std::uint64_t exponent)
{
    int rest = 0;  // low bits of the exponent still to be applied
    while ((exponent >> rest) >= Mt19937Degree) ++rest;
    const std::uint64_t leading = exponent >> rest;
    Mt19937Residue residue{};
    residue[leading / 64] = std::uint64_t{1} << (leading % 64);
    while (rest-- > 0) {
        residue = Square(residue);
        if ((exponent >> rest) & 1u) MultiplyByT(residue);
    }
    return residue;
}

int Degree(const Mt19937Residue& residue)
{
    for (int k = ResidueWords - 1; k >= 0; --k) {
        if (residue[k] != 0) return 64 * k + 63 - std::countl_zero(residue[k]);
    }
    return -1;
}

}  // namespace pelik
