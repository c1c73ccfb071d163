#include "runner/batch_run.h"
#include "runner/progress_meter.h"
#include "runner/run_modes.h"
#include "runner/run_report.h"
#include "runner/runner_main.h"
#include "runner/stop_signal.h"

#include <optional>
#include <ostream>
#include <vector>

namespace pelik::runner {
namespace {

std::int32_t JobsFor(const RunOptions& options) { return options.jobs ? *options.jobs : UsableCores(); }

// "runs 0..41 of 100 are complete in 'x.csv'": the runs a continuation
// need not repeat, since rows are written only for whole runs, in order.
std::string CompleteRuns(std::int32_t taken, std::int32_t runs, const OutputTarget& csv)
{
    const std::string where = csv.GetKind() == OutputTarget::Kind::StandardOutput ? " on " : " in ";
    const std::string of = " of " + std::to_string(runs);
    if (taken == 1) return "run 0" + of + " is complete" + where + csv.Name();
    return "runs 0.." + std::to_string(taken - 1) + of + " are complete" + where + csv.Name();
}

// The CSV keeps the whole runs, even as a file: they are exact, and the
// rest can be run on its own. A plot of part of a batch would mislead, so
// it is dropped. A file with no whole run would only replace one.
int ReportStop(std::int32_t taken, std::int32_t runs, OutputSet& outputs, const Console& console)
{
    OutputTarget& csv = outputs.Csv();
    std::string report = StoppedBy(console) + ": ";
    if (taken == 0 && csv.GetKind() == OutputTarget::Kind::File) {
        report += "no run of " + std::to_string(runs) + " is complete, so " + csv.Name() + " was not written";
    } else if (const std::string problem = outputs.FinishOnly(csv); !problem.empty()) {
        return Complain(console, problem + "; the batch is incomplete", ExitWriteFailed);
    } else {
        report += taken == 0 ? "no run of " + std::to_string(runs) + " is complete"
                             : CompleteRuns(taken, runs, csv);
    }
    if (outputs.Svg()) report += "; the plot was not written";
    return Complain(console, report, ExitStatusForSignal(console.StopSignal()));
}

}  // namespace

int RunMany(const RunOptions& options, std::uint32_t seed, OutputSet& outputs, const Console& console)
{
    const BatchPlan plan{options.params, seed, options.runs, options.generations, JobsFor(options)};
    std::optional<ProgressMeter> progress;
    if (ShowsProgress(options, console)) progress.emplace(console.err, options.runs, "run");
    std::vector<PlottedRun> plotted;
    std::int32_t taken = 0;
    std::ostream& csv = outputs.Csv().Stream();
    WriteBatchCsvHeader(csv);
    const auto take = [&](std::int32_t run, Series&& series) {
        WriteBatchCsvRows(csv, run, SeedOfRun(seed, run), series);
        taken = run + 1;
        if (progress) progress->Update(taken);
        // Only the plot needs a run once its rows are written.
        if (outputs.Svg()) plotted.push_back({SeedOfRun(seed, run), std::move(series)});
        return static_cast<bool>(csv);
    };
    bool complete = false;
    try {
        complete = csv && RunBatch(plan, take, [&console] { return console.StopSignal() != 0; });
    } catch (const std::exception& failure) {
        if (progress) progress->Clear();
        return Complain(console, Describe(failure) + "; the batch is incomplete", ExitWriteFailed);
    }
    if (progress) progress->Clear();
    if (csv && !complete) return ReportStop(taken, options.runs, outputs, console);
    if (csv && outputs.Svg()) WritePlot(outputs.Svg()->Stream(), TitleOf(options, seed), plotted);
    return FinishOutputs(outputs, console, "the batch is incomplete");
}

}  // namespace pelik::runner
