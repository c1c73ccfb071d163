#include "runner/csv_rows.h"
#include "runner/ocean_image.h"
#include "runner/progress_meter.h"
#include "runner/run_modes.h"
#include "runner/run_report.h"
#include "runner/runner_main.h"
#include "runner/stop_signal.h"
#include "runner/world_state.h"

#include <optional>
#include <ostream>
#include <vector>

namespace pelik::runner {
namespace {

// The generations whose rows were written, and whether the run reached
// its end.
struct RowsWritten {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool whole = false;
};

// Writes the rows as the run goes, with the progress on a terminal counting
// the generations made since the start.
RowsWritten WriteRows(OceanWorld& world, const RunStart& start, const Job& job, std::ostream& csv,
                      PlottedRun* plotted, RunSummary& summary, const Console& console)
{
    std::optional<ProgressMeter> meter;
    if (ShowsProgress(job.options, console)) meter.emplace(console.err, job.options.generations);
    const auto begin = static_cast<std::uint32_t>(world.Iterations);
    const auto showProgress = [&](std::int32_t generation) {
        if (meter) meter->Update(static_cast<std::int32_t>(static_cast<std::uint32_t>(generation) - begin));
    };
    RowsWritten rows{world.Iterations, world.Iterations, false};
    WriteRowsHeader(csv);
    rows.whole = RecordRun(
        world, job.experiment.recording,
        [&](const Sample& sample) {
            WriteRow(csv, start, sample);
            rows.last = sample.generation;
            if (plotted != nullptr) plotted->samples.push_back(sample);
            showProgress(sample.generation);
            return static_cast<bool>(csv);
        },
        summary,
        [&](std::int32_t generation) {
            showProgress(generation);
            return console.StopSignal() == 0;
        });
    if (meter) meter->Clear();
    return rows;
}

// The outputs that show the run's end: written only once it is reached.
void WriteEndOutputs(const OceanWorld& world, const RunStart& start, const RunSummary& summary,
                     const Job& job, const std::vector<PlottedRun>& plotted, OutputSet& outputs)
{
    if (OutputTarget* target = outputs.Summary()) {
        WriteSummaryHeader(target->Stream());
        WriteSummaryRow(target->Stream(), start, summary);
    }
    if (OutputTarget* dump = outputs.Dump()) WriteCellLines(world.grids.CurrentView(), dump->Stream());
    if (OutputTarget* png = outputs.Png()) {
        // An image that fails to encode fails its output like a full disk.
        if (!WritePng(world.grids.CurrentView(), png->Stream())) png->Stream().setstate(std::ios::badbit);
    }
    if (OutputTarget* state = outputs.SavedState()) WriteState(world, start.seed, state->Stream());
    if (OutputTarget* svg = outputs.Svg())
        WritePlot(svg->Stream(), TitleOf(job.options, job.experiment.plan), plotted);
}

// A stopped run is incomplete: its files are dropped, and rows that went
// to a stream as the run went are whole up to the last one.
int ReportStop(const Job& job, const OceanWorld& world, const RowsWritten& rows, OutputSet& outputs,
               const Console& console)
{
    std::string report = StoppedBy(console) + " after generation " + std::to_string(world.Iterations) +
                         " of " + std::to_string(job.options.generations) + ": the run is incomplete";
    OutputTarget& csv = outputs.Csv();
    if (csv.GetKind() == OutputTarget::Kind::File) {
        report += " and nothing was written";
    } else {
        if (!csv.Finish())
            return Complain(console, csv.WriteProblem() + "; the run is incomplete", ExitWriteFailed);
        report += "; " + csv.Name() + " holds generations " + std::to_string(rows.first) + ".." +
                  std::to_string(rows.last) + " and nothing else was written";
    }
    return Complain(console, report, ExitStatusForSignal(console.StopSignal()));
}

}  // namespace

int RunSingle(Job& job, OutputSet& outputs, const Console& console)
{
    RunStart start = RunOfPlan(job.experiment.plan, 0);
    const auto world = job.savedWorld ? std::move(job.savedWorld) : StartRun(job.experiment, start);
    start.params = world->params;
    std::vector<PlottedRun> plotted{{0, start.seed, 0, {}}};
    RunSummary summary;
    std::ostream& csv = outputs.Csv().Stream();
    const RowsWritten rows =
        WriteRows(*world, start, job, csv, outputs.Svg() ? &plotted.front() : nullptr, summary, console);
    if (csv && !rows.whole) return ReportStop(job, *world, rows, outputs, console);
    if (csv) WriteEndOutputs(*world, start, summary, job, plotted, outputs);
    return FinishOutputs(outputs, console, "the run is incomplete");
}

}  // namespace pelik::runner
