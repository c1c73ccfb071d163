/*
 * Reads a seed through ParseUint32 and words the complaint about a bad one, with the rejected text
 * escaped by Quoted.
 */
#include "text/seed_text.h"

#include "text/quoted.h"
#include "text/strict_decimal.h"

namespace pelik {

std::optional<std::uint32_t> ParseSeed(std::string_view text) { return ParseUint32(text); }

std::string SeedProblem(std::string_view option, std::string_view text)
{
    return std::string(option) + " needs an integer in " + std::string(kSeedRange) + ", got " + Quoted(text);
}

}  // namespace pelik
