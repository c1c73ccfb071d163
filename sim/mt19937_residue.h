#pragma once

// Polynomials over GF(2) modulo the characteristic polynomial of
// std::mt19937: just enough arithmetic to compute t^J for a jump of J steps.

#include <array>
#include <cstdint>

namespace pelik {

constexpr int ResidueWords = 312;  // 19968 bits hold every degree below 19937

// Bit i of word i / 64 is the coefficient of t^i.
using Mt19937Residue = std::array<std::uint64_t, ResidueWords>;

// t^exponent reduced modulo the characteristic polynomial.
Mt19937Residue PowerOfT(std::uint64_t exponent);

// The degree of a residue, or -1 for the zero polynomial.
int Degree(const Mt19937Residue& residue);

inline bool Coefficient(const Mt19937Residue& residue, int i) { return (residue[i / 64] >> (i % 64)) & 1u; }

}  // namespace pelik
