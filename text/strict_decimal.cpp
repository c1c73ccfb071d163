/*
 * Both parsers run one from_chars template, whose integer type sets the range and whether a minus
 * sign is accepted.
 */
#include "text/strict_decimal.h"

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
    // from_chars also succeeds on a prefix: "12x" stops at the x, short of end. 4294967296 as
    // uint32 sets error instead.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }

std::optional<std::uint32_t> ParseUint32(std::string_view text) { return ParseWhole<std::uint32_t>(text); }

}  // namespace pelik
