/*
 * Turns a whole piece of text into a 32-bit number or nothing, with one template behind the signed
 * and the unsigned reader.
 */
#include "text/strict_decimal.h"

#include "text/quoted.h"

#include <charconv>
#include <system_error>

namespace pelik {
namespace {

template <typename Integer>
std::optional<Integer> ParseWhole(std::string_view text)
{
    Integer value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12x" reads 12 without an error but stops before the end, while
    // 2147483648 as an int32 is consumed whole and fails as out of range.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }

std::optional<std::uint32_t> ParseUint32(std::string_view text) { return ParseWhole<std::uint32_t>(text); }

std::string Int32Problem(std::string_view name, std::string_view text)
{
    return std::string(name) + " needs a 32-bit integer (-2147483648..2147483647), got " + Quoted(text);
}

}  // namespace pelik
