#include "sim/mt19937_characteristic.h"

#include "sim/mt19937_residue.h"
#include "tests/sim/berlekamp_massey.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

namespace pelik {
namespace {

std::string AsList(const std::vector<int>& exponents)
{
    std::ostringstream text;
    for (int e : exponents) text << e << ", ";
    return text.str();
}

// Any output bit of the engine is a linear function of its state, so its
// sequence obeys the characteristic recurrence; twice the degree in bits pins
// the recurrence down. The failure message prints the polynomial found, which
// is how the constant was written in the first place.
TEST(Mt19937Characteristic, BerlekampMasseyOnOutputBitsFindsTheConstant)
{
    for (unsigned bit : {0u, 31u}) {
        std::mt19937 engine(20240611u + bit);
        std::vector<bool> bits;
        for (int i = 0; i < 2 * Mt19937Degree + 64; ++i) bits.push_back(((engine() >> bit) & 1u) != 0);
        testing::BitWords connection;
        const std::size_t length = testing::BerlekampMassey(bits, connection);
        const std::vector<int> found = testing::CharacteristicExponents(connection, length);
        EXPECT_EQ(length, static_cast<std::size_t>(Mt19937Degree)) << "bit " << bit;
        const std::vector<int> stored(Mt19937CharacteristicExponents.begin(),
                                      Mt19937CharacteristicExponents.end());
        EXPECT_EQ(found, stored) << "bit " << bit << " found: " << AsList(found);
    }
}

// Berlekamp-Massey itself on a short sequence whose recurrence is known:
// s[n] = s[n-1] ^ s[n-4], characteristic polynomial t^4 + t^3 + 1.
TEST(Mt19937Characteristic, BerlekampMasseyFindsAKnownShortRecurrence)
{
    std::vector<bool> bits = {true, false, false, true};
    for (int n = 4; n < 40; ++n) bits.push_back(bits[n - 1] != bits[n - 4]);
    testing::BitWords connection;
    const std::size_t length = testing::BerlekampMassey(bits, connection);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(testing::CharacteristicExponents(connection, length), (std::vector<int>{0, 3, 4}));
}

std::vector<int> Terms(const Mt19937Residue& residue)
{
    std::vector<int> exponents;
    for (int i = 0; i < 64 * ResidueWords; ++i) {
        if (Coefficient(residue, i)) exponents.push_back(i);
    }
    return exponents;
}

// Below the degree a power of t is one term; from t^19937 on it is the lower
// terms of the polynomial moved up, until they reach the degree again.
TEST(PowerOfT, SmallPowersAndTheFirstReductions)
{
    EXPECT_EQ(Terms(PowerOfT(0)), (std::vector<int>{0}));
    EXPECT_EQ(Terms(PowerOfT(1)), (std::vector<int>{1}));
    EXPECT_EQ(Terms(PowerOfT(19936)), (std::vector<int>{19936}));
    for (int shift : {0, 1, 64, 622}) {
        std::vector<int> expected;
        for (std::size_t k = 0; k + 1 < Mt19937CharacteristicExponents.size(); ++k) {
            expected.push_back(Mt19937CharacteristicExponents[k] + shift);
        }
        EXPECT_EQ(Terms(PowerOfT(static_cast<std::uint64_t>(Mt19937Degree + shift))), expected) << shift;
    }
    EXPECT_EQ(Degree(PowerOfT(0)), 0);
    EXPECT_EQ(Degree(Mt19937Residue{}), -1);
}

}  // namespace
}  // namespace pelik
