/*
 * Runs one ocean and writes its outputs in two stages: rows, spatial measures and frames go out as
 * samples are recorded, and the outputs that show the end wait until the run is whole. RunSingle
 * sets up the world, the summary and the kept samples; WriteRows fills them and WriteEndOutputs
 * reads them. ReportStop replaces the second stage when the run ends early with the CSV stream
 * still good. The outputs must be open on entry, as nothing here opens them.
 */
#include "runner/run_single.h"

#include "experiment/csv_rows.h"
#include "experiment/ocean_png.h"
#include "experiment/plot_layout.h"
#include "experiment/point_curves.h"
#include "experiment/space_measures.h"
#include "experiment/world_state.h"
#include "runner/exit_status.h"
#include "runner/frame_outputs.h"
#include "runner/progress_meter.h"
#include "runner/run_report.h"
#include "runner/stop_signal.h"

#include <optional>
#include <ostream>
#include <vector>

namespace pelik::runner {

using experiment::PlannedRun;
using experiment::PlottedRun;
using experiment::RunSummary;
using experiment::Sample;
using outputs::Console;
using outputs::OutputTarget;

namespace {

// The generations whose rows were written, and whether the run reached
// its end.
struct RowsWritten {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool whole = false;
};

// Writes the rows and the pictures as the run goes, with the progress on a
// terminal counting the generations made since the start.
// The spatial measures' rows go out as the run goes, as its rows do.
class SpatialRows {
public:
    SpatialRows(OutputTarget* target, const experiment::Recording& recording)
        : csv_(target ? &target->Stream() : nullptr),
          recording_(recording),
          bound_(experiment::ColumnsBound(recording))
    {
        // The header and the rows take the same bound_, worked out once from the recording, so
        // their columns agree.
        if (csv_) experiment::WriteSpatialHeader(*csv_, bound_);
    }

    void Take(const OceanWorld& world, const PlannedRun& start, std::int32_t generation)
    {
        if (csv_)
            experiment::WriteSpatialRow(
                *csv_, start, experiment::SpatialSampleOf(world, generation, recording_, meter_), bound_);
    }

    bool Good() const { return csv_ == nullptr || static_cast<bool>(*csv_); }

private:
    std::ostream* csv_;
    // Held by reference: the recording must outlive this object.
    const experiment::Recording& recording_;
    std::int32_t bound_;
    experiment::SpaceMeter meter_;
};

RowsWritten WriteRows(OceanWorld& world, const PlannedRun& start, const Command& command, std::ostream& csv,
                      PlottedRun* plotted, FrameOutputs& frames, RunSummary& summary, RunOutputs& outputs,
                      const Console& console)
{
    SpatialRows spatial(outputs.Spatial(), command.experiment.recording);
    std::optional<ProgressMeter> meter;
    if (ShowsProgress(command.options, console))
        meter.emplace(console.err, command.options.recording.generations);
    // Unsigned, so the subtraction below cannot overflow. A world that starts at generation 500
    // and stands at 620 shows 120 generations made.
    const auto begin = static_cast<std::uint32_t>(world.Iterations);
    const auto showProgress = [&](std::int32_t generation) {
        if (meter) meter->Update(static_cast<std::int32_t>(static_cast<std::uint32_t>(generation) - begin));
    };
    RowsWritten rows{world.Iterations, world.Iterations, false};
    experiment::WriteRowsHeader(csv);
    rows.whole = experiment::RecordRun(
        world, command.experiment.recording,
        [&](const Sample& sample) {
            experiment::WriteRow(csv, start, sample);
            rows.last = sample.generation;
            // Null when neither a plot nor point curves were asked for, so a long run does not
            // pile up samples that nothing reads.
            if (plotted != nullptr) plotted->samples.push_back(sample);
            frames.Take(world.grids.CurrentView(), sample.generation);
            spatial.Take(world, start, sample.generation);
            showProgress(sample.generation);
            // Checked after each sample, so that a full disk ends the run instead of letting it
            // compute rows that cannot be kept.
            return csv && spatial.Good();
        },
        summary,
        [&](std::int32_t generation) {
            // This callback gets no sample; it is where a stop signal is noticed, and false asks
            // RecordRun to end the run early.
            showProgress(generation);
            return console.StopSignal() == 0;
        });
    // The meter draws on console.err, where messages may follow, so it is cleared first.
    if (meter) meter->Clear();
    return rows;
}

// The outputs that show the run's end: written only once it is reached.
void WriteEndOutputs(const OceanWorld& world, const PlannedRun& start, const RunSummary& summary,
                     const Command& command, const std::vector<PlottedRun>& plotted, FrameOutputs& frames,
                     RunOutputs& outputs)
{
    frames.Finish();
    if (OutputTarget* target = outputs.Summary()) {
        experiment::WriteSummaryHeader(target->Stream());
        experiment::WriteSummaryRow(target->Stream(), start, summary);
    }
    if (auto points = PointsFor(outputs.PointSummary(), command.experiment.plan.repetitions)) {
        points->Add(start, summary);
        points->Finish();
    }
    if (outputs.PointCurves()) {
        // front() needs at least one sample; RunSingle has them kept whenever point curves or
        // plots are wanted.
        const std::vector<Sample>& samples = plotted.front().samples;
        // Widened before adding, since a start near the top of the 32-bit range plus the
        // generations would not fit. From 500, 1000 generations end at 1500.
        auto curves =
            CurvesFor(outputs.PointCurves(), command.experiment.plan.repetitions,
                      std::int64_t{samples.front().generation} + command.experiment.recording.generations);
        curves->Add(start, samples);
        curves->Finish();
    }
    if (OutputTarget* dump = outputs.Dump())
        experiment::WriteCellLines(world.grids.CurrentView(), dump->Stream());
    if (OutputTarget* png = outputs.Png()) {
        // An image that fails to encode fails its output like a full disk.
        if (!experiment::WritePng(world.grids.CurrentView(), png->Stream(), command.options.scale,
                                  command.options.cellPixels))
            png->Stream().setstate(std::ios::badbit);
    }
    if (OutputTarget* state = outputs.SavedState())
        experiment::WriteSavedState(world, start.seed, state->Stream());
    if (outputs.WantsPlots()) {
        const std::int32_t generations = command.experiment.recording.generations;
        // The layout begins at the first sample's generation, which need not be 0 when a saved
        // world is continued.
        outputs.WritePlots(experiment::LayoutOf(command.experiment.plan, generations,
                                                plotted.front().samples.front().generation),
                           plotted);
    }
}

// A stopped run is incomplete: its files are dropped, and the rows and the
// animation that went to a stream as the run went are whole up to the last
// generation recorded, the animation ended as a GIF.
int ReportStop(const Command& command, const OceanWorld& world, const RowsWritten& rows, FrameOutputs& frames,
               RunOutputs& outputs, const Console& console)
{
    std::string report = StoppedBy(console) + " after generation " + std::to_string(world.Iterations) +
                         " of " + std::to_string(command.options.recording.generations) +
                         ": the run is incomplete";
    const std::string recorded =
        "generations " + std::to_string(rows.first) + ".." + std::to_string(rows.last);
    // The animation is ended before the loop below finishes the stream that carries it.
    frames.Finish();
    std::string streamed;
    for (const auto& [target, holds] :
         {std::pair{&outputs.Csv(), recorded}, std::pair{outputs.Gif(), "the animation of " + recorded}}) {
        // Skipping Finish is what keeps a file from being put in place.
        if (target == nullptr || target->GetKind() == OutputTarget::Kind::File) continue;
        // A failed stream replaces the stop report, so the exit status is that of a write failure
        // and not of the signal.
        if (!target->Finish())
            return Complain(console, target->WriteProblem() + "; the run is incomplete", ExitWriteFailed);
        // The first stream opens with a semicolon and the second with a comma, as in "; A holds
        // generations 0..120, B holds the animation of generations 0..120".
        streamed += (streamed.empty() ? "; " : ", ") + target->Name() + " holds " + holds;
    }
    report += streamed.empty() ? " and nothing was written" : streamed + " and nothing else was written";
    return Complain(console, report, ExitStatusForSignal(console.StopSignal()));
}

}  // namespace

int RunSingle(Command& command, RunOutputs& outputs, const Console& console)
{
    PlannedRun start = experiment::StartOfRun(command.experiment, 0);
    // A saved world is moved out of command, so the same command cannot serve a second call.
    const auto world = command.savedWorld ? std::move(command.savedWorld)
                                          : experiment::InitialWorld(command.experiment, start);
    // A saved world brings its own parameters, so the rows and the summary take them from the
    // world and not from the plan.
    start.params = world->params;
    std::vector<PlottedRun> plotted{{0, start.seed, 0, {}}};
    RunSummary summary;
    std::ostream& csv = outputs.Csv().Stream();
    FrameOutputs frames(outputs, command.options.scale, command.options.cellPixels,
                        std::int64_t{world->Iterations} + command.experiment.recording.generations);
    // The plots and the point curves draw on the run's samples.
    const bool keepsSamples = outputs.WantsPlots() || outputs.PointCurves();
    const RowsWritten rows = WriteRows(*world, start, command, csv, keepsSamples ? &plotted.front() : nullptr,
                                       frames, summary, outputs, console);
    // A CSV stream that failed takes neither branch and is left to FinishOutputs; a whole run goes
    // through WriteEndOutputs first.
    if (csv && !rows.whole) return ReportStop(command, *world, rows, frames, outputs, console);
    if (csv) WriteEndOutputs(*world, start, summary, command, plotted, frames, outputs);
    return FinishOutputs(outputs, console, "the run is incomplete");
}

}  // namespace pelik::runner
