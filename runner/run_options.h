#pragma once

// What one command line asks the runner to do.

#include "sim/ocean_world.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelik::runner {

// The path that stands for standard output.
inline constexpr std::string_view StandardOutputPath = "-";

struct RunOptions {
    std::optional<std::uint32_t> seed{};  // none: take it from the clock
    std::int32_t generations = 100;
    SimParams params{};
    std::string csvPath{StandardOutputPath};
    std::optional<std::string> dumpPath{};
    std::int32_t runs = 1;
    std::optional<std::int32_t> jobs{};  // none: one per core
    std::optional<std::string> svgPath{};
    std::optional<std::string> pngPath{};
    bool help = false;
    bool version = false;
};

// Exactly one of the two is set: the options, or a one-line description of
// the first problem on the command line.
struct ParsedOptions {
    std::optional<RunOptions> options;
    std::string error;
};

// The arguments after the program name, read left to right; a repeated
// option keeps its last value, and --help or --version stops the reading. The outputs
// that show one ocean (--dump, --png) are refused with more than one run.
ParsedOptions ParseOptions(std::span<const std::string_view> args);

// The text --help prints, with the parameter defaults of SimParams.
std::string UsageText();

// The line --version prints.
std::string VersionText();

}  // namespace pelik::runner
