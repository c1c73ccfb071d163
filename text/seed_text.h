#pragma once

// A seed as both programs read it on their command lines: decimal digits
// only, the whole text, within 32 bits, so that one seed names the same run
// in the window and in the runner.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelik {

inline constexpr std::string_view kSeedRange = "0..4294967295";

std::optional<std::uint32_t> ParseSeed(std::string_view text);

// "OPTION needs an integer in 0..4294967295, got 'TEXT'".
std::string SeedProblem(std::string_view option, std::string_view text);

}  // namespace pelik
