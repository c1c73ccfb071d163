#include "runner/run_many.h"

#include "experiment/batch_run.h"
#include "experiment/csv_rows.h"
#include "experiment/plot_layout.h"
#include "experiment/point_curves.h"
#include "runner/continuation.h"
#include "runner/exit_status.h"
#include "runner/progress_meter.h"
#include "runner/run_report.h"
#include "runner/stop_signal.h"

#include <optional>
#include <ostream>
#include <vector>

namespace pelik::runner {

using experiment::BatchPlan;
using experiment::PlottedRun;
using experiment::RecordedRun;
using experiment::Sample;
using experiment::SweepPlan;
using outputs::Console;
using outputs::OutputTarget;

namespace {

std::int32_t ThreadsFor(const RunOptions& options)
{
    return options.threads ? *options.threads : experiment::UsableCores();
}

// "runs 0..41 of 100 are complete in 'x.csv'": the runs a continuation
// need not repeat, since rows are written only for whole runs, in order.
std::string CompleteRuns(const BatchPlan& plan, std::int32_t next, const OutputTarget& csv)
{
    const std::string where = csv.GetKind() == OutputTarget::Kind::StandardOutput ? " on " : " in ";
    const std::string of = " of " + std::to_string(plan.endRun);
    if (next == plan.firstRun + 1)
        return "run " + std::to_string(plan.firstRun) + of + " is complete" + where + csv.Name();
    return "runs " + std::to_string(plan.firstRun) + ".." + std::to_string(next - 1) + of + " are complete" +
           where + csv.Name();
}

// The CSV and the summary keep the whole runs, even as files: they are
// exact, and the command printed computes the rest. A plot of part of a
// batch would mislead, so it is dropped. Files with no whole run would only
// replace others.
int ReportStop(const Command& command, const BatchPlan& plan, std::int32_t next, RunOutputs& outputs,
               const Console& console)
{
    OutputTarget& csv = outputs.Csv();
    std::string report = StoppedBy(console) + ": ";
    const std::string none = "no run of " + std::to_string(plan.endRun) + " is complete";
    if (next == plan.firstRun && csv.GetKind() == OutputTarget::Kind::File) {
        report += none + ", so " + csv.Name() + " was not written";
    } else if (const std::string problem = outputs.FinishRows(); !problem.empty()) {
        return Complain(console, problem + "; the batch is incomplete", ExitWriteFailed);
    } else {
        report += next == plan.firstRun ? none : CompleteRuns(plan, next, csv);
    }
    if (outputs.WantsPlots()) report += "; the plot was not written";
    if (outputs.PointSummary()) report += "; the point summary was not written";
    report +=
        "; continue with: " + ContinuationCommand(command.args, command.experiment.plan.firstSeed, next);
    return Complain(console, report, ExitStatusForSignal(console.StopSignal()));
}

}  // namespace

int RunMany(Command& command, RunOutputs& outputs, const Console& console)
{
    const SweepPlan& sweep = command.experiment.plan;
    const BatchPlan plan{command.options.firstRun, static_cast<std::int32_t>(sweep.RunCount()),
                         ThreadsFor(command.options)};
    std::optional<ProgressMeter> progress;
    if (ShowsProgress(command.options, console)) progress.emplace(console.err, plan.endRun, "run");
    std::vector<PlottedRun> plotted;
    std::int32_t next = plan.firstRun;
    std::ostream& csv = outputs.Csv().Stream();
    std::ostream* summary = outputs.Summary() ? &outputs.Summary()->Stream() : nullptr;
    experiment::WriteRowsHeader(csv);
    if (summary) experiment::WriteSummaryHeader(*summary);
    std::optional<experiment::PointGatherer> points = PointsFor(outputs.PointSummary(), sweep.repetitions);
    const auto take = [&](RecordedRun&& run) {
        for (const Sample& sample : run.samples) experiment::WriteRow(csv, run.start, sample);
        if (summary) experiment::WriteSummaryRow(*summary, run.start, run.summary);
        if (points) points->Add(run.start, run.summary);
        next = run.start.run + 1;
        if (progress) progress->Update(next);
        // Only the plot needs a run once its rows are written.
        if (outputs.WantsPlots())
            plotted.push_back(
                {run.start.run, run.start.seed, run.start.run / sweep.repetitions, std::move(run.samples)});
        return csv && (!summary || *summary);
    };
    bool complete = false;
    try {
        const auto stop = [&console] { return console.StopSignal() != 0; };
        // Fewer threads than asked only make the batch slower; the user
        // hears why.
        const auto shortOf = [&console](const std::string& note) { Complain(console, note, ExitDone); };
        complete = csv && experiment::RunBatch(command.experiment, plan, take, stop, {}, shortOf);
    } catch (const std::exception& failure) {
        if (progress) progress->Clear();
        return Complain(console, Describe(failure) + "; the batch is incomplete", ExitWriteFailed);
    }
    if (progress) progress->Clear();
    if (csv && (!summary || *summary) && !complete) return ReportStop(command, plan, next, outputs, console);
    if (points) points->Finish();
    if (csv && outputs.WantsPlots())
        outputs.WritePlots(experiment::LayoutOf(sweep, command.experiment.recording.generations), plotted);
    return FinishOutputs(outputs, console, "the batch is incomplete");
}

}  // namespace pelik::runner
