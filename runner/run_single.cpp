#include "runner/ocean_image.h"
#include "runner/ocean_run.h"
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

// Writes the rows; returns the last generation written.
std::int32_t WriteRows(OceanWorld& world, const RunOptions& options, std::ostream& csv, Series* series,
                       const Console& console)
{
    std::optional<ProgressMeter> progress;
    if (ShowsProgress(options, console)) progress.emplace(console.err, options.generations);
    std::int32_t last = 0;
    WriteRun(
        world, options.generations, csv,
        [&](std::int32_t generation) {
            last = generation;
            if (progress) progress->Update(generation);
        },
        series, [&console] { return console.StopSignal() != 0; });
    if (progress) progress->Clear();
    return last;
}

// The outputs that show the run's end: written only once it is reached.
void WriteEndOutputs(const OceanWorld& world, const RunOptions& options, std::uint32_t seed,
                     const std::vector<PlottedRun>& plotted, OutputSet& outputs)
{
    if (OutputTarget* dump = outputs.Dump()) WriteDump(world, dump->Stream());
    if (OutputTarget* png = outputs.Png()) {
        // An image that fails to encode fails its output like a full disk.
        if (!WritePng(world.current, png->Stream())) png->Stream().setstate(std::ios::badbit);
    }
    if (OutputTarget* svg = outputs.Svg()) WritePlot(svg->Stream(), TitleOf(options, seed), plotted);
}

// A stopped run is incomplete: its files are dropped, and rows that went
// to a stream as the run went are whole up to the last one.
int ReportStop(const RunOptions& options, std::int32_t last, OutputSet& outputs, const Console& console)
{
    std::string report = StoppedBy(console) + " after generation " + std::to_string(last) + " of " +
                         std::to_string(options.generations) + ": the run is incomplete";
    OutputTarget& csv = outputs.Csv();
    if (csv.GetKind() == OutputTarget::Kind::File) {
        report += " and nothing was written";
    } else {
        if (!csv.Finish())
            return Complain(console, csv.WriteProblem() + "; the run is incomplete", ExitWriteFailed);
        report += "; " + csv.Name() + " holds generations 0.." + std::to_string(last) +
                  " and nothing else was written";
    }
    return Complain(console, report, ExitStatusForSignal(console.StopSignal()));
}

}  // namespace

int RunSingle(const RunOptions& options, std::uint32_t seed, OutputSet& outputs, const Console& console)
{
    const auto world = StartWorld(options.params, seed);
    std::vector<PlottedRun> plotted{{seed, {}}};
    std::ostream& csv = outputs.Csv().Stream();
    const std::int32_t last =
        WriteRows(*world, options, csv, outputs.Svg() ? &plotted.front().series : nullptr, console);
    // A stop that comes after the last row stops nothing.
    if (csv && last != options.generations) return ReportStop(options, last, outputs, console);
    if (csv) WriteEndOutputs(*world, options, seed, plotted, outputs);
    return FinishOutputs(outputs, console, "the run is incomplete");
}

}  // namespace pelik::runner
