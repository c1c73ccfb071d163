#pragma once

// What one command line asks the runner to do.

#include "runner/run_record.h"
#include "runner/sweep_plan.h"
#include "sim/parameter_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::runner {

// The path that stands for standard output.
inline constexpr std::string_view StandardOutputPath = "-";

using ParameterValues = std::array<std::vector<std::int32_t>, Parameters.size()>;

// Each parameter at its default, alone.
ParameterValues DefaultParameterValues();

struct RunOptions {
    std::optional<std::uint32_t> seed{};  // none: a fresh one, announced
    std::int32_t generations = 100;
    // In the order of the parameter table; a parameter not swept holds one value.
    ParameterValues values = DefaultParameterValues();
    std::array<bool, Parameters.size()> given{};  // named on the command line
    std::string csvPath{StandardOutputPath};
    std::optional<std::string> dumpPath{};
    std::int32_t runs = 1;               // repetitions of each point
    std::optional<std::int32_t> jobs{};  // none: one per usable core
    std::optional<std::string> svgPath{};
    std::optional<std::string> pngPath{};
    std::int32_t firstRun = 0;  // a continued batch skips the runs before
    std::int32_t every = 1;
    StopWhen stop = StopWhen::Never;
    std::optional<std::string> summaryPath{};
    std::optional<std::string> saveStatePath{};
    std::optional<std::string> loadStatePath{};
    bool help = false;
    bool version = false;

    // The first value of every parameter: all of them, unless swept.
    SimParams Params() const;
    SweepPlan Plan(std::uint32_t firstSeed) const;
    Recording GetRecording() const { return {generations, every, stop}; }
    // One ocean in all: the outputs that show a single ocean are allowed.
    bool IsSingleRun() const;
};

// Exactly one of the two is set: the options, or a one-line description of
// the first problem on the command line.
struct ParsedOptions {
    std::optional<RunOptions> options;
    std::string error;
};

// The arguments after the program name, read left to right; a repeated
// option keeps its last value, and --help or --version stops the reading.
// The outputs that show one ocean (--dump, --png, --save-state) are refused
// with more than one run.
ParsedOptions ParseOptions(std::span<const std::string_view> args);

// The text --help prints, with the parameter defaults of SimParams.
std::string UsageText();

// The line --version prints.
std::string VersionText();

// The words --stop-when takes, and what --stop-when writes for each.
std::optional<StopWhen> StopWhenNamed(std::string_view name);

}  // namespace pelik::runner
