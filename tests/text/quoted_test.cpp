/*
 * Checks that unprintable and non-ASCII bytes are quoted as two-digit hex escapes, and that seeds
 * are read as unsigned 32-bit decimals, with bad text quoted the same way in the complaint.
 */
#include "text/quoted.h"
#include "text/seed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pelik {
namespace {

TEST(Quoted, KeepsPrintableTextAndEscapesEveryOtherByte)
{
    // The explicit length 8 keeps the zero byte and "here"; built from the bare literal, the
    // string would end at "nul".
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"fish-pop 12", "'fish-pop 12'"},
        {"", "''"},
        {"a\nb", "'a\\x0ab'"},
        {"\x1b[2J", "'\\x1b[2J'"},
        {std::string("nul\0here", 8), "'nul\\x00here'"},
        {"\x7f\x9b\xff", "'\\x7f\\x9b\\xff'"},
        {"caf\xc3\xa9", "'caf\\xc3\\xa9'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.quoted;
}

TEST(SeedText, ReadsWholeUnsignedDecimalsAndNamesTheRangeWhenNot)
{
    EXPECT_EQ(ParseSeed("0"), 0u);
    EXPECT_EQ(ParseSeed("4294967295"), 4294967295u);
    // 4294967296 is one past the largest seed.
    for (const char* bad : {"4294967296", "-1", "+1", " 1", "1x", ""}) EXPECT_FALSE(ParseSeed(bad)) << bad;
    EXPECT_EQ(SeedProblem("--seed", "x\n"), "--seed needs an integer in 0..4294967295, got 'x\\x0a'");
}

}  // namespace
}  // namespace pelik
