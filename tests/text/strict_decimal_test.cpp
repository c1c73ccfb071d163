/*
 * Pins down which texts convert to signed and unsigned 32-bit integers. Tables pair a text with
 * its value or with nullopt, and a loop compares the parser's optional result with it. Nothing is
 * trimmed or clamped: spaces, trailing characters and out-of-range numbers give no value.
 */
#include "text/strict_decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace pelik {
namespace {

// nullopt marks text that must be refused, which keeps a refusal apart from a parsed 0.
struct Int32Case {
    std::string_view text;
    std::optional<std::int32_t> value;
};

TEST(IntegerText, Int32TakesOnlyWholeDecimalText)
{
    const Int32Case cases[] = {
        {"0", 0},
        {"-0", 0},
        {"42", 42},
        {"007", 7},
        {"-17", -17},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5x", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"--5", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseInt32(text), value) << "text '" << text << "'";
    }
}

struct Uint32Case {
    std::string_view text;
    std::optional<std::uint32_t> value;
};

TEST(IntegerText, Uint32CoversTheWholeSeedRangeAndNothingElse)
{
    // No sign is taken here, so "-0" is refused though ParseInt32 reads it as 0; 2147483648, one
    // too many for ParseInt32, converts.
    const Uint32Case cases[] = {
        {"0", 0u},
        {"4294967295", std::numeric_limits<std::uint32_t>::max()},
        {"2147483648", 2147483648u},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
        {"+1", std::nullopt},
        {"", std::nullopt},
        {"12 ", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseUint32(text), value) << "text '" << text << "'";
    }
}

}  // namespace
}  // namespace pelik
