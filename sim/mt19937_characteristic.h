#pragma once

// The characteristic polynomial of std::mt19937's state transition over
// GF(2): every bit of its output obeys the linear recurrence it defines, so
// t^J modulo this polynomial says how to reach the state J draws ahead.
// Found once by Berlekamp-Massey on the engine's output; the test suite
// derives it again and compares.

#include <array>

namespace pelik {

constexpr int Mt19937Degree = 19937;

// Exponents of the non-zero terms, lowest first; the last is the degree.
// Only 135 of the 19938 coefficients are 1, which makes reduction cheap.
inline constexpr std::array<int, 135> Mt19937CharacteristicExponents = {
    0,     1189,  1416,  1585,  1643,  1870,  2493,  2773,  3000,         3227,  3454,  3681,  3908,  4135,
    4362,  4753,  5661,  6337,  6569,  7129,  7477,  7525,  7583,         7752,  7979,  8206,  9505,  9901,
    9969,  10128, 10693, 10761, 10920, 11089, 11147, 11157, 11215,        11321, 11374, 11384, 11485, 11611,
    11712, 11717, 11838, 11881, 11944, 11997, 12277, 12335, 12393,        12504, 12509, 12620, 12673, 12731,
    12736, 12789, 12905, 12958, 12963, 13137, 13185, 13190, 13243,        13301, 13412, 13528, 13533, 13639,
    13697, 13760, 13813, 13866, 14093, 14151, 14209, 14320, 14325,        14436, 14547, 14552, 14605, 14721,
    14774, 14779, 14953, 15001, 15006, 15059, 15117, 15228, 15344,        15349, 15455, 15513, 15576, 15629,
    15682, 15909, 15967, 16025, 16136, 16141, 16252, 16363, 16368,        16421, 16537, 16590, 16595, 16817,
    16822, 16875, 16933, 17044, 17160, 17271, 17329, 17445, 17498,        17725, 17783, 17841, 17952, 18068,
    18179, 18237, 18406, 18633, 18691, 18860, 19087, 19314, Mt19937Degree};

}  // namespace pelik
