#pragma once

// Strict decimal conversion for command-line values: the whole text must be
// the number, so "12x", " 12", "0x10" and "" are rejected rather than read
// as a prefix. A leading '-' is allowed where the type is signed; a leading
// '+' never is, as std::from_chars reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelik {

std::optional<std::int32_t> ParseInt32(std::string_view text);

// "NAME needs a 32-bit integer (-2147483648..2147483647), got 'TEXT'".
std::string Int32Problem(std::string_view name, std::string_view text);
std::optional<std::uint32_t> ParseUint32(std::string_view text);

}  // namespace pelik
