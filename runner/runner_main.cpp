#include "runner/runner_main.h"

#include "experiment/experiment.h"
#include "experiment/oscillations.h"
#include "experiment/run_identity.h"
#include "outputs/descriptor_stream.h"
#include "outputs/progress_file.h"
#include "runner/load_state_option.h"
#include "runner/points_option.h"
#include "runner/run_many.h"
#include "runner/run_options.h"
#include "runner/run_outputs.h"
#include "runner/run_report.h"
#include "runner/run_single.h"
#include "runner/stop_signal.h"
#include "runner/usage_text.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelik::runner {

using outputs::Console;

namespace {

int Print(const std::string& text, const Console& console)
{
    if (console.outClosed)
        return Complain(console, "could not write to standard output: it was closed when the program started",
                        ExitWriteFailed);
    console.out << text << std::flush;
    if (console.out) return ExitDone;
    const std::string reason = outputs::WriteFailureReason(console.out);
    return Complain(console, "could not write to standard output" + (reason.empty() ? "" : ": " + reason),
                    ExitWriteFailed);
}

// The seed a resumed batch without --seed drew when it started, as its
// progress file names it.
std::optional<std::uint32_t> ResumedSeed(const RunOptions& options, RunOutputs& outputs)
{
    if (!options.resume || options.IsSingleRun() || outputs.Csv().Destination().empty()) return std::nullopt;
    const auto identity =
        outputs::ProgressFile::IdentityIn(outputs::ProgressPathFor(outputs.Csv().Destination()));
    return identity ? experiment::SeedOfIdentity(*identity) : std::nullopt;
}

// A fresh seed is announced so that the run can be repeated; a saved state
// brings the seed its run began from, and a resumed batch the one it began
// with.
std::uint32_t ChooseSeed(const RunOptions& options, const experiment::LoadedOcean& ocean, RunOutputs& outputs,
                         const Console& console)
{
    if (ocean.saved.world) return ocean.saved.seed;
    if (options.seed) return *options.seed;
    if (const auto resumed = ResumedSeed(options, outputs)) return *resumed;
    const std::uint32_t seed = experiment::FreshSeed();
    console.err << "seed " << seed << '\n' << std::flush;
    return seed;
}

// A problem before the run started; when a signal ended the wait for a
// FIFO or a silent pipe, the stop, which is what the user asked for.
int Refuse(const Console& console, const std::string& problem)
{
    if (const int signal = console.StopSignal(); signal != 0)
        return Complain(console, StoppedBy(console) + " before the run started: nothing was written",
                        ExitStatusForSignal(signal));
    return Complain(console, problem, ExitBadInput);
}

// The options in force, with the seed of this very run when none was
// given, so that the file repeats it; a saved state brings its own seed.
experiment::ExperimentText ExperimentOf(const RunOptions& options, std::optional<std::uint32_t> seed)
{
    std::vector<OptionValue> read = options.read;
    if (seed) read.push_back({"seed", std::to_string(*seed)});
    return experiment::WriteExperimentText(read, *options.writeExperimentPath);
}

// What each run records and measures: the time measures for the summary,
// the space for --spatial.
experiment::Recording RecordingOf(const RunOptions& options)
{
    experiment::Recording recording = options.recording;
    if (options.summaryPath) recording.measureTime = experiment::MeasureTime;
    recording.spatial = options.spatialPath.has_value();
    return recording;
}

// The points and the start are read and every output is open before the
// seed is announced or the run starts, so that a refused file costs no time
// and changes nothing.
int Run(RunOptions& options, std::span<const std::string_view> args, const Console& console)
{
    const auto stopped = [&console] { return console.StopSignal() != 0; };
    if (const std::string problem = ReadPointsOption(options, stopped); !problem.empty())
        return Refuse(console, problem);
    experiment::LoadedOcean ocean = LoadStateOption(options, stopped);
    if (!ocean.problem.empty()) return Refuse(console, ocean.problem);
    const bool seedGiven = options.seed || ocean.saved.world;
    if (options.writeExperimentPath) {
        if (const std::string problem = ExperimentOf(options, std::nullopt).problem; !problem.empty())
            return Refuse(console, problem);
    }
    RunOutputs outputs(options, console);
    if (const std::string problem = outputs.Open(); !problem.empty()) return Refuse(console, problem);
    const std::uint32_t seed = ChooseSeed(options, ocean, outputs, console);
    if (outputs::OutputTarget* file = outputs.Experiment())
        file->Stream() << ExperimentOf(options, seedGiven ? std::nullopt : std::optional(seed)).text;
    Command command{options,
                    {options.Plan(seed), RecordingOf(options), std::move(ocean.drawn)},
                    std::move(ocean.saved.world),
                    args};
    if (command.savedWorld)
        command.experiment.plan = experiment::SweepPlan::Single(command.savedWorld->params, seed);
    if (options.IsSingleRun()) return RunSingle(command, outputs, console);
    return RunMany(command, outputs, console);
}

}  // namespace

int RunMain(std::span<const std::string_view> args, const Console& console)
{
    // Whatever fails on the way is one line and a status, never an abort;
    // the outputs' temporary files are gone by the time it is reported.
    try {
        const auto stopped = [&console] { return console.StopSignal() != 0; };
        ParsedOptions parsed = ParseOptions(args, stopped);
        if (parsed.stopped) return Refuse(console, parsed.error);
        if (!parsed.options) return Complain(console, parsed.error + " (see --help)", ExitBadInput);
        RunOptions& options = *parsed.options;
        if (options.help) return Print(UsageText(), console);
        if (options.version) return Print(VersionText(), console);
        return Run(options, args, console);
    } catch (const std::exception& failure) {
        return Complain(console, Describe(failure), ExitWriteFailed);
    } catch (...) {
        return Complain(console, "the run failed for an unknown reason", ExitWriteFailed);
    }
}

}  // namespace pelik::runner
