#include "runner/runner_main.h"

#include "runner/descriptor_stream.h"
#include "runner/output_set.h"
#include "runner/run_modes.h"
#include "runner/run_options.h"
#include "runner/run_report.h"
#include "runner/start_file.h"
#include "runner/stop_signal.h"

#include <exception>
#include <ostream>
#include <string>

namespace pelik::runner {
namespace {

int Print(const std::string& text, const Console& console)
{
    if (console.outClosed)
        return Complain(console, "could not write to standard output: it was closed when the program started",
                        ExitWriteFailed);
    console.out << text << std::flush;
    if (console.out) return ExitDone;
    const std::string reason = WriteFailureReason(console.out);
    return Complain(console, "could not write to standard output" + (reason.empty() ? "" : ": " + reason),
                    ExitWriteFailed);
}

// A fresh seed is announced so that the run can be repeated; a saved state
// brings the seed its run began from.
std::uint32_t ChooseSeed(const RunOptions& options, const LoadedStart& start, const Console& console)
{
    if (start.saved.world) return start.saved.seed;
    if (options.seed) return *options.seed;
    const std::uint32_t seed = FreshSeed();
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

// The start is read and every output is open before the seed is announced
// or the run starts, so that a refused file costs no time and changes
// nothing.
int Run(const RunOptions& options, std::span<const std::string_view> args, const Console& console)
{
    LoadedStart start = LoadStart(options, [&console] { return console.StopSignal() != 0; });
    if (!start.problem.empty()) return Refuse(console, start.problem);
    OutputSet outputs(options, console);
    if (const std::string problem = outputs.Open(); !problem.empty()) return Refuse(console, problem);
    const std::uint32_t seed = ChooseSeed(options, start, console);
    Job job{options,
            {options.Plan(seed), options.GetRecording(), std::move(start.drawn)},
            std::move(start.saved.world),
            args};
    if (job.savedWorld) job.experiment.plan = SweepPlan::Single(job.savedWorld->params, seed);
    if (options.IsSingleRun()) return RunSingle(job, outputs, console);
    return RunMany(job, outputs, console);
}

}  // namespace

int RunMain(std::span<const std::string_view> args, const Console& console)
{
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.options) return Complain(console, parsed.error + " (see --help)", ExitBadInput);
    const RunOptions& options = *parsed.options;
    if (options.help) return Print(UsageText(), console);
    if (options.version) return Print(VersionText(), console);
    // Whatever fails on the way is one line and a status, never an abort;
    // the outputs' temporary files are gone by the time it is reported.
    try {
        return Run(options, args, console);
    } catch (const std::exception& failure) {
        return Complain(console, Describe(failure), ExitWriteFailed);
    } catch (...) {
        return Complain(console, "the run failed for an unknown reason", ExitWriteFailed);
    }
}

}  // namespace pelik::runner
