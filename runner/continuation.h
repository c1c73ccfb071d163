#pragma once

// The command that continues a batch stopped part way: the same command
// line from the first run that is not complete, with the same first seed,
// writing its rows and summary beside the first files, ready to be joined
// onto them (the README says how).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelik::runner {

// "x.csv" continued from run 42 is "x.from-42.csv"; standard output stays.
std::string ContinuedPath(std::string_view path, std::int32_t nextRun);

// The whole command, each word quoted for a POSIX shell where it needs it.
std::string ContinuationCommand(std::span<const std::string_view> args, std::uint32_t firstSeed,
                                std::int32_t nextRun);

}  // namespace pelik::runner
