/*
 * Checks the row sets, one bit per row packed into 64-bit words, at the heights where words fill,
 * spill over or wrap. Expected rows are written as plain lists, turned into words by one helper
 * and read back by another, so each comparison also passes through InsertRow or ForEachRow.
 * Widening, counting, lookup and erasing are tested on top of these.
 */
#include "sim/row_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pelik {
namespace {

using Words = std::vector<std::uint64_t>;

// InsertRow gets only the pointer, so every row must lie below the height that sized the words.
Words RowsOf(int height, const std::vector<int>& rows)
{
    Words set(static_cast<std::size_t>(RowWords(height)), 0);
    for (const int y : rows) InsertRow(set.data(), y);
    return set;
}

// Rows stay in the order ForEachRow visits them, unsorted, so comparing the result also checks
// ascending order.
std::vector<int> Listed(const Words& set)
{
    std::vector<int> rows;
    ForEachRow(set.data(), static_cast<int>(set.size()), [&](int y) { rows.push_back(y); });
    return rows;
}

// Widening is where the words meet and where the ocean wraps: the rows a
// fish is active for must come out exactly, with no row lost or invented,
// whether the last word is full, nearly empty or the only one.
struct WidenCase {
    int height;
    std::vector<int> rows;
    std::vector<int> widened;
};

class RowSetWiden : public ::testing::TestWithParam<WidenCase> {};

TEST_P(RowSetWiden, AddsTheRowsAboveAndBelowWrapping)
{
    const WidenCase& c = GetParam();
    const Words set = RowsOf(c.height, c.rows);
    // Starts with every bit set, so a word that WidenRows left unwritten or merely merged into
    // would show up as extra rows.
    Words widened(set.size(), ~std::uint64_t{0});
    WidenRows(set.data(), c.height, RowWords(c.height), widened.data());
    EXPECT_EQ(Listed(widened), c.widened);
}

// With height 65, row 64 sits alone in the second word: the row above it, 63, is in the first word
// and the row below wraps to 0, giving {0, 63, 64}. With height 1 both neighbours are the row
// itself, listed once.
INSTANTIATE_TEST_SUITE_P(
    Edges, RowSetWiden,
    ::testing::Values(
        WidenCase{100, {}, {}}, WidenCase{100, {0}, {0, 1, 99}}, WidenCase{100, {99}, {0, 98, 99}},
        WidenCase{100, {63}, {62, 63, 64}}, WidenCase{100, {64}, {63, 64, 65}},
        WidenCase{100, {50}, {49, 50, 51}}, WidenCase{100, {1, 98}, {0, 1, 2, 97, 98, 99}},
        WidenCase{1, {0}, {0}}, WidenCase{1, {}, {}}, WidenCase{2, {0}, {0, 1}}, WidenCase{2, {1}, {0, 1}},
        WidenCase{3, {0}, {0, 1, 2}}, WidenCase{3, {1}, {0, 1, 2}}, WidenCase{64, {0}, {0, 1, 63}},
        WidenCase{64, {63}, {0, 62, 63}}, WidenCase{65, {64}, {0, 63, 64}}, WidenCase{65, {0}, {0, 1, 64}},
        WidenCase{65, {63}, {62, 63, 64}}, WidenCase{128, {127}, {0, 126, 127}},
        WidenCase{128, {64}, {63, 64, 65}}, WidenCase{129, {128}, {0, 127, 128}},
        WidenCase{1000, {999}, {0, 998, 999}}, WidenCase{1000, {511, 512}, {510, 511, 512, 513}},
        WidenCase{1000, {0, 640}, {0, 1, 639, 640, 641, 999}}));

// A set of every row has nothing past the last row, in any height.
class RowSetAllRows : public ::testing::TestWithParam<int> {};

TEST_P(RowSetAllRows, StaysWithinTheColumn)
{
    const int height = GetParam();
    std::vector<int> every;
    for (int y = 0; y < height; ++y) every.push_back(y);
    const Words all = RowsOf(height, every);
    EXPECT_EQ(all.back(), LastWordRows(height));
    EXPECT_EQ(CountRows(all.data(), RowWords(height)), height);
    Words widened(all.size());
    WidenRows(all.data(), height, RowWords(height), widened.data());
    // Whole words are compared, so a stray bit past the last row fails just as a lost row does.
    EXPECT_EQ(widened, all);
}

INSTANTIATE_TEST_SUITE_P(Heights, RowSetAllRows,
                         ::testing::Values(1, 2, 3, 63, 64, 65, 100, 127, 128, 129, 4000));

TEST(RowSet, TakesRowsInScanOrderAcrossWords)
{
    const std::vector<int> rows{0, 5, 63, 64, 70, 99, 128, 300};
    // Row 300 falls in the fifth word and none of these rows in the fourth (192 to 255), so the
    // listing must pass over an empty word.
    Words set = RowsOf(301, rows);
    EXPECT_EQ(CountRows(set.data(), RowWords(301)), 8);
    EXPECT_TRUE(HasRow(set.data(), 64));
    EraseRow(set.data(), 64);
    EXPECT_FALSE(HasRow(set.data(), 64));
    EXPECT_TRUE(HasRow(set.data(), 300));
    EXPECT_EQ(Listed(set), (std::vector<int>{0, 5, 63, 70, 99, 128, 300}));
}

}  // namespace
}  // namespace pelik
