/*
 * Checks the set of ocean rows: widening to the neighbouring rows, complement, counting and
 * removal in scan order. RowsOf builds a set from a plain list and Listed turns a set back into
 * one, so the tests compare row numbers rather than stored bits.
 */
#include "sim/row_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelik {
namespace {

RowSet RowsOf(const std::vector<int>& rows)
{
    RowSet set;
    for (const int y : rows) set.Insert(y);
    return set;
}

// Takes the set by value because TakeLowest empties it; the caller's set keeps its rows.
std::vector<int> Listed(RowSet set)
{
    std::vector<int> rows;
    while (!set.Empty()) rows.push_back(set.TakeLowest());
    return rows;
}

// Widening is where the two words meet and where the ocean wraps: the rows
// a fish is active for must come out exactly, with no row lost or invented.
struct WidenCase {
    std::vector<int> rows;
    // Must be in ascending order, since Listed returns rows lowest first: row 0 widens to {0, 1,
    // 99}.
    std::vector<int> widened;
};

class RowSetWiden : public ::testing::TestWithParam<WidenCase> {};

TEST_P(RowSetWiden, AddsTheRowsAboveAndBelowWrapping)
{
    EXPECT_EQ(Listed(RowsOf(GetParam().rows).Widened()), GetParam().widened);
}

INSTANTIATE_TEST_SUITE_P(Edges, RowSetWiden,
                         ::testing::Values(WidenCase{{}, {}}, WidenCase{{0}, {0, 1, 99}},
                                           WidenCase{{99}, {0, 98, 99}}, WidenCase{{63}, {62, 63, 64}},
                                           WidenCase{{64}, {63, 64, 65}}, WidenCase{{50}, {49, 50, 51}},
                                           WidenCase{{1, 98}, {0, 1, 2, 97, 98, 99}}));

TEST(RowSet, ComplementStaysWithinTheOcean)
{
    const RowSet all = ~RowSet{};
    EXPECT_EQ(all, RowSet::All());
    EXPECT_EQ(all.Count(), OceanSize);
    // Four of the 100 rows are taken out, so 96 remain; a stray row past 99 would raise the size.
    EXPECT_EQ(Listed(~RowsOf({0, 63, 64, 99})).size(), 96u);
    EXPECT_EQ(all.Widened(), all);
}

TEST(RowSet, TakesRowsInScanOrderAcrossBothWords)
{
    const std::vector<int> rows{0, 5, 63, 64, 70, 99};
    RowSet set = RowsOf(rows);
    EXPECT_EQ(set.Count(), 6);
    EXPECT_TRUE(set.Contains(64));
    set.Erase(64);
    EXPECT_FALSE(set.Contains(64));
    EXPECT_EQ(Listed(set), (std::vector<int>{0, 5, 63, 70, 99}));
}

}  // namespace
}  // namespace pelik
