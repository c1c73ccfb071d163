#include "runner/run_many.h"

#include "experiment/batch_run.h"
#include "experiment/csv_rows.h"
#include "experiment/plot_layout.h"
#include "experiment/point_curves.h"
#include "experiment/rows_read_back.h"
#include "experiment/run_identity.h"
#include "experiment/space_measures.h"
#include "outputs/batch_files.h"
#include "outputs/spill_file.h"
#include "runner/continuation.h"
#include "runner/exit_status.h"
#include "runner/progress_meter.h"
#include "runner/run_report.h"
#include "runner/stop_signal.h"
#include "text/quoted.h"

#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

namespace pelik::runner {

using experiment::BatchPlan;
using experiment::PlottedRun;
using experiment::RecordedRun;
using experiment::Sample;
using experiment::SweepPlan;
using outputs::Console;
using outputs::KeptOutput;
using outputs::KeptRuns;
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

// Whether the kept runs can finish the point summary: it counts every
// generation of every run, which their rows hold only when recorded with
// every 1.
bool KeptRowsFinishPointSummary(const Command& command) { return command.experiment.recording.every == 1; }

std::string PointSummaryNotFinished(const Command& command)
{
    return "--point-summary cannot go on from the runs kept with --every " +
           std::to_string(command.experiment.recording.every) +
           ", whose rows hold only part of each run: run the batch again without --resume for it";
}

// The CSV and the summary keep the whole runs, even as files: they are
// exact, and the command printed computes the rest, from the progress files
// when there are. A plot of part of a batch would mislead, so it is
// dropped. Files with no whole run would only replace others.
int ReportStop(const Command& command, const BatchPlan& plan, std::int32_t next, RunOutputs& outputs,
               KeptRuns* kept, const Console& console)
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
    if (outputs.PointCurves()) report += "; the point curves were not written";
    const std::uint32_t seed = command.experiment.plan.firstSeed;
    std::string_view leftOut;
    if (outputs.PointSummary()) {
        report += "; the point summary was not written";
        if (kept && !KeptRowsFinishPointSummary(command)) {
            leftOut = "point-summary";
            report += " and cannot be finished from the kept runs, which --every " +
                      std::to_string(command.experiment.recording.every) +
                      " records in part: run the batch again for it";
        } else if (!kept) {
            report += " (run the whole batch again for it)";
        }
    }
    const std::vector<std::string_view> args(command.args.begin(), command.args.end());
    report += "; continue with: " + (kept ? ResumeCommand(command.options, args, seed, leftOut)
                                          : ContinuationCommand(command.options, args, seed, next));
    return Complain(console, report, ExitStatusForSignal(console.StopSignal()));
}

// The rows, the summary and the spatial measures, when all go to files,
// keep their finished runs in progress files, which a command with
// --resume goes on from. Each output's place among them is its slot.
struct RowSlots {
    std::vector<KeptOutput> outputs;
    std::optional<std::size_t> summary;
    std::optional<std::size_t> spatial;
};

RowSlots RowOutputs(const Command& command, RunOutputs& outputs)
{
    const std::int32_t first = command.options.firstRun;
    RowSlots slots{{{&outputs.Csv(), experiment::RunIdentity(command.experiment, first, "rows")}}, {}, {}};
    const auto add = [&](OutputTarget* target, std::string_view what, std::optional<std::size_t>& slot) {
        if (target == nullptr) return;
        slot = slots.outputs.size();
        slots.outputs.push_back({target, experiment::RunIdentity(command.experiment, first, what)});
    };
    add(outputs.Summary(), "summary", slots.summary);
    add(outputs.Spatial(), "spatial", slots.spatial);
    return slots;
}

// A batch that returns without saying how it ended failed: its progress
// files go, but for those it took up from a stopped batch.
struct FailedUnlessFinished {
    outputs::BatchFiles& files;
    ~FailedUnlessFinished() { files.Finish(outputs::BatchFiles::End::Failed); }
};

// What the kept runs hold, once read back and written to the outputs.
struct Resumed {
    std::int32_t next = 0;          // the first run still to compute
    std::vector<RecordedRun> kept;  // read back for the plots and the point summary
    std::string problem;
    int status = ExitDone;
    bool foreign = false;  // the problem is a progress file not ours to touch
};

// Takes up the progress files when asked to resume, or starts new ones;
// the headers are written already, and the kept runs follow them.
Resumed TakeUpKeptRuns(const Command& command, const BatchPlan& plan, RunOutputs& outputs,
                       outputs::BatchFiles& files, const Console& console)
{
    const KeptRuns::Start start = files.Begin(command.options.resume, plan.firstRun);
    KeptRuns& kept = *files.Kept();
    if (!start.problem.empty())
        return {
            plan.firstRun, {}, start.problem, start.foreign ? ExitBadInput : ExitWriteFailed, start.foreign};
    if (start.nothingToResume)
        Complain(console,
                 "nothing to resume: no progress file " + Quoted(kept.ProgressPath(0).string()) +
                     "; the batch starts from its first run",
                 ExitDone);
    if (outputs.PointSummary() && start.runs > 0 && !KeptRowsFinishPointSummary(command))
        return {plan.firstRun, {}, PointSummaryNotFinished(command), ExitBadInput};
    Resumed resumed{plan.firstRun + start.runs, {}, {}, ExitDone};
    if ((outputs.WantsPlots() || outputs.PointSummary() || outputs.PointCurves()) && start.runs > 0) {
        std::ostringstream rows;
        if (std::string problem = kept.CopyKeptRunsOf(0, rows); !problem.empty())
            return {plan.firstRun, {}, std::move(problem), ExitWriteFailed};
        resumed.kept = experiment::RunsFromRows(rows.view());
    }
    return resumed;
}

// The first of the row outputs that is not a file.
std::string NotAFile(const std::vector<KeptOutput>& outputs)
{
    for (const KeptOutput& output : outputs) {
        if (output.target->GetKind() != OutputTarget::Kind::File) return output.target->Name();
    }
    return {};
}

PlottedRun PlottedOf(RecordedRun&& run, std::int32_t repetitions)
{
    return {run.start.run, run.start.seed, run.start.run / repetitions, run.samples.Gathered()};
}

}  // namespace

int RunMany(Command& command, RunOutputs& outputs, const Console& console)
{
    using End = outputs::BatchFiles::End;
    const SweepPlan& sweep = command.experiment.plan;
    const BatchPlan plan{command.options.firstRun, static_cast<std::int32_t>(sweep.RunCount()),
                         ThreadsFor(command.options)};
    const RowSlots slots = RowOutputs(command, outputs);
    outputs::BatchFiles files(slots.outputs);
    if (!files.Keeps() && command.options.resume) {
        return Complain(console,
                        std::string("--resume goes on from the progress files beside the rows") +
                            (slots.spatial ? ", the summary and the spatial measures" : " and the summary") +
                            ", so they must go to files, not to " + NotAFile(slots.outputs),
                        ExitBadInput);
    }
    std::ostream& csv = outputs.Csv().Stream();
    std::ostream* summary = outputs.Summary() ? &outputs.Summary()->Stream() : nullptr;
    std::ostream* spatial = outputs.Spatial() ? &outputs.Spatial()->Stream() : nullptr;
    const std::int32_t bound = experiment::ColumnsBound(command.experiment.recording);
    experiment::WriteRowsHeader(csv);
    if (summary) experiment::WriteSummaryHeader(*summary);
    if (spatial) experiment::WriteSpatialHeader(*spatial, bound);
    std::vector<PlottedRun> plotted;
    std::vector<RecordedRun> keptRuns;
    std::int32_t next = plan.firstRun;
    const FailedUnlessFinished failed{files};
    if (files.Keeps()) {
        Resumed resumed = TakeUpKeptRuns(command, plan, outputs, files, console);
        if (!resumed.problem.empty()) {
            // A progress file of another command is left as it is.
            files.Finish(resumed.foreign ? End::Refused : End::Failed);
            return Complain(console, resumed.problem, resumed.status);
        }
        next = resumed.next;
        keptRuns = std::move(resumed.kept);
    }
    std::optional<ProgressMeter> progress;
    if (ShowsProgress(command.options, console)) progress.emplace(console.err, plan.endRun, "run", next);
    std::optional<experiment::PointGatherer> points = PointsFor(outputs.PointSummary(), sweep.repetitions);
    std::optional<experiment::CurveGatherer> curves =
        CurvesFor(outputs.PointCurves(), sweep.repetitions, command.experiment.recording.generations);
    // Only the plot and the curves need a run once its rows are written.
    const auto keep = [&](RecordedRun&& run) {
        if (points) points->Add(run.start, run.summary);
        if (curves) curves->Add(run.start, run.samples.Gathered());
        if (outputs.WantsPlots()) plotted.push_back(PlottedOf(std::move(run), sweep.repetitions));
    };
    for (RecordedRun& run : keptRuns) keep(std::move(run));
    const auto take = [&](RecordedRun&& run) {
        bool written = files.Write(0, run.start.run, [&run](std::ostream& to) {
            experiment::WriteRows(to, run.start, run.samples);
        });
        if (slots.summary)
            written = files.Write(*slots.summary, run.start.run, [&run](std::ostream& to) {
                experiment::WriteSummaryRow(to, run.start, run.summary);
            }) && written;
        if (slots.spatial)
            written = files.Write(*slots.spatial, run.start.run, [&run, bound](std::ostream& to) {
                for (const experiment::SpatialSample& sample : run.spatial)
                    experiment::WriteSpatialRow(to, run.start, sample, bound);
            }) && written;
        next = run.start.run + 1;
        if (progress) progress->Update(next);
        keep(std::move(run));
        return written && csv && (!summary || *summary) && (!spatial || *spatial);
    };
    bool complete = next == plan.endRun;
    try {
        const auto stop = [&console] { return console.StopSignal() != 0; };
        // Fewer threads than asked only make the batch slower; the user
        // hears why.
        const auto shortOf = [&console](const std::string& note) { Complain(console, note, ExitDone); };
        const BatchPlan rest{next, plan.endRun, plan.threads};
        // The runs waiting for their turn spill beside the rows; a plot
        // holds every run's samples anyway.
        experiment::SpillOpener spill;
        if (!outputs.WantsPlots()) spill = [&outputs] { return outputs::OpenSpillFile(outputs.Csv()); };
        complete = complete ||
                   (csv && experiment::RunBatch(command.experiment, rest, take, stop, {}, shortOf, spill));
    } catch (const std::exception& failure) {
        if (progress) progress->Clear();
        (void)files.Settle();
        return Complain(console, Describe(failure) + "; the batch is incomplete", ExitWriteFailed);
    }
    if (progress) progress->Clear();
    if (const std::string problem = files.Settle(); !problem.empty())
        return Complain(console, problem + "; the batch is incomplete", ExitWriteFailed);
    if (csv && (!summary || *summary) && (!spatial || *spatial) && !complete) {
        const int status = ReportStop(command, plan, next, outputs, files.Kept(), console);
        // The finished runs stay for --resume even when the rows could not be put in place.
        files.Finish(End::Stopped, next > plan.firstRun);
        return status;
    }
    if (points) points->Finish();
    if (curves) curves->Finish();
    if (csv && outputs.WantsPlots())
        outputs.WritePlots(experiment::LayoutOf(sweep, command.experiment.recording.generations), plotted);
    const int status = FinishOutputs(outputs, console, "the batch is incomplete");
    if (status == ExitDone) files.Finish(End::Whole);
    return status;
}

}  // namespace pelik::runner
