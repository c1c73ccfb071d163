#pragma once

// Berlekamp-Massey over GF(2): the shortest linear recurrence that generates
// a bit sequence. Bits are packed 64 to a word so that a sequence of 40,000
// bits (what a degree-19937 recurrence needs) takes well under a second.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelik::testing {

using BitWords = std::vector<std::uint64_t>;

inline bool BitAt(const BitWords& words, std::size_t i) { return (words[i / 64] >> (i % 64)) & 1u; }

inline void FlipBit(BitWords& words, std::size_t i) { words[i / 64] ^= std::uint64_t{1} << (i % 64); }

// target ^= source shifted up by `shift` bits; target must be long enough.
inline void XorShifted(BitWords& target, const BitWords& source, std::size_t shift)
{
    const std::size_t wordShift = shift / 64;
    const unsigned bitShift = shift % 64;
    for (std::size_t k = 0; k < source.size() && k + wordShift < target.size(); ++k) {
        target[k + wordShift] ^= source[k] << bitShift;
        if (bitShift != 0 && k + wordShift + 1 < target.size()) {
            target[k + wordShift + 1] ^= source[k] >> (64 - bitShift);
        }
    }
}

// The sequence read backwards, in 64 copies shifted by 0..63 bits, so that
// the window s[n-L..n] lines up with the connection polynomial word by word.
class ReversedWindows {
public:
    explicit ReversedWindows(const std::vector<bool>& bits) : length_(bits.size())
    {
        BitWords reversed((length_ + 63) / 64 + 1, 0);
        for (std::size_t i = 0; i < length_; ++i) {
            if (bits[length_ - 1 - i]) FlipBit(reversed, i);
        }
        for (unsigned shift = 0; shift < 64; ++shift) {
            BitWords& copy = copies_.emplace_back(reversed.size(), 0);
            for (std::size_t k = 0; k < reversed.size(); ++k) {
                copy[k] = reversed[k] >> shift;
                if (shift != 0 && k + 1 < reversed.size()) copy[k] |= reversed[k + 1] << (64 - shift);
            }
        }
    }

    // Parity of sum c_i * s[n - i] over the coefficients c_0..c_degree.
    bool Discrepancy(const BitWords& connection, std::size_t degree, std::size_t n) const
    {
        const std::size_t start = length_ - 1 - n;  // where s[n] sits in the reversed sequence
        const BitWords& copy = copies_[start % 64];
        std::uint64_t parity = 0;
        for (std::size_t k = 0; k <= degree / 64; ++k) {
            const std::size_t at = start / 64 + k;
            if (at >= copy.size()) break;
            parity ^= connection[k] & copy[at];
        }
        return std::popcount(parity) % 2 != 0;
    }

private:
    std::size_t length_;
    std::vector<BitWords> copies_;
};

// Connection polynomial C (bit i = coefficient of x^i, C(0) = 1) of the
// shortest recurrence s[n] = sum_{i=1..L} c_i s[n-i]; returns L.
inline std::size_t BerlekampMassey(const std::vector<bool>& bits, BitWords& connection)
{
    const std::size_t words = bits.size() / 64 + 2;
    connection.assign(words, 0);
    BitWords previous(words, 0);
    connection[0] = previous[0] = 1;
    const ReversedWindows windows(bits);
    std::size_t length = 0;
    std::size_t gap = 1;  // steps since `previous` was the connection polynomial
    for (std::size_t n = 0; n < bits.size(); ++n, ++gap) {
        if (!windows.Discrepancy(connection, length, n)) continue;
        if (2 * length <= n) {
            BitWords saved = connection;
            XorShifted(connection, previous, gap);
            previous = std::move(saved);
            length = n + 1 - length;
            gap = 0;
        } else {
            XorShifted(connection, previous, gap);
        }
    }
    return length;
}

// The characteristic polynomial t^L C(1/t) of the recurrence, as the
// exponents of its non-zero terms in increasing order.
inline std::vector<int> CharacteristicExponents(const BitWords& connection, std::size_t length)
{
    std::vector<int> exponents;
    for (std::size_t i = length + 1; i-- > 0;) {
        if (BitAt(connection, i)) exponents.push_back(static_cast<int>(length - i));
    }
    return exponents;
}

}  // namespace pelik::testing
