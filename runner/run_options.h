#pragma once

// What one command line asks the runner to do.

#include "experiment/experiment_file.h"
#include "experiment/experiment_settings.h"
#include "experiment/settings_check.h"
#include "outputs/output_target.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::runner {

using experiment::OptionValue;
using outputs::StandardOutputPath;

// The experiment's settings (values, given, runs, recording), then the
// command line's own.
struct RunOptions : experiment::ExperimentSettings {
    std::optional<std::uint32_t> seed{};  // none: a fresh one, announced
    std::string csvPath{StandardOutputPath};
    std::optional<std::string> dumpPath{};
    std::optional<std::int32_t> threads{};  // --jobs; none: one per usable core
    std::optional<std::string> svgPath{};
    std::optional<std::string> phaseSvgPath{};
    std::optional<std::string> pngPath{};
    std::int32_t firstRun = 0;  // a continued batch skips the runs before
    std::optional<std::string> summaryPath{};
    std::optional<std::string> saveStatePath{};
    std::optional<std::string> loadStatePath{};
    std::optional<std::string> gifPath{};
    std::optional<std::string> framesPath{};
    std::int32_t scale = 1;                   // of every picture file
    std::int32_t cellPixels = 3;              // a cell's side in every picture file
    std::optional<std::string> pointsPath{};  // read into `points` by ReadPointsOption
    std::optional<std::string> pointSummaryPath{};
    std::optional<std::string> pointCurvesPath{};
    std::optional<std::string> spatialPath{};
    std::optional<std::string> writeExperimentPath{};
    // Every option read, in command-line words: an --experiment file's
    // first, then the command line's, so that the last of a name is the
    // one in force. --write-experiment writes them.
    std::vector<OptionValue> read{};
    // Go on from the progress files a stopped or killed batch left.
    bool resume = false;
    bool help = false;
    bool version = false;

    // One ocean in all: the outputs that show a single ocean are allowed.
    bool IsSingleRun() const;
};

// Exactly one of the two is set: the options, or a one-line description of
// the first problem on the command line. `stopped`: a stop signal ended the
// wait for an experiment file before it was read.
struct ParsedOptions {
    std::optional<RunOptions> options;
    std::string error;
    bool stopped = false;
};

// The arguments after the program name, read left to right; a repeated
// option keeps its last value, and --help or --version stops the reading.
// The options of an --experiment file come before all the others, wherever
// it is named, so the command line overrides the file. The outputs that
// show one ocean (--dump, --png, --save-state, --gif, --frames) are refused
// with more than one run. With --points, the checks that count the runs
// wait for the file: ReadPointsOption makes them. `stopped` is asked while
// an experiment file is read from a FIFO or a pipe.
ParsedOptions ParseOptions(std::span<const std::string_view> args, const std::function<bool()>& stopped = {});

// What is wrong with the options as a whole, or "" when they fit together.
std::string OptionsConflict(const RunOptions& options);

// The settings as the command line names them, for the core's checks.
const experiment::SettingWords& CommandLineWords();

// The options in force, each with its last value, in the option table's
// order: what an experiment file of the command holds.
std::vector<OptionValue> OptionsInForce(const RunOptions& options);

}  // namespace pelik::runner
