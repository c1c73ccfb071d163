#include "runner/runner_main.h"

#include "runner/batch_run.h"
#include "runner/ocean_image.h"
#include "runner/ocean_run.h"
#include "runner/output_target.h"
#include "runner/population_plot.h"
#include "runner/progress_meter.h"
#include "runner/run_options.h"
#include "sim/parameter_table.h"
#include "sim/random_source.h"

#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace pelik::runner {
namespace {

int Complain(std::ostream& err, const std::string& problem, int status)
{
    err << "planet-pelik-sim: " << problem << '\n' << std::flush;
    return status;
}

int Print(const std::string& text, const Console& console)
{
    console.out << text << std::flush;
    if (console.out) return ExitDone;
    return Complain(console.err, "could not write to standard output", ExitWriteFailed);
}

// Every output the command line names, opened before the run starts.
struct Outputs {
    Outputs(const RunOptions& options, std::ostream& out) : csv(options.csvPath, out)
    {
        for (auto [path, target] : {std::pair{&options.dumpPath, &dump}, std::pair{&options.svgPath, &svg},
                                    std::pair{&options.pngPath, &png}}) {
            if (*path) target->emplace(**path, out);
        }
    }

    // The first output that could not be opened, if any.
    const OutputTarget* Unopened() const
    {
        if (!csv.IsOpen()) return &csv;
        for (const auto* target : {&dump, &svg, &png}) {
            if (*target && !(*target)->IsOpen()) return &**target;
        }
        return nullptr;
    }

    OutputTarget csv;
    std::optional<OutputTarget> dump;
    std::optional<OutputTarget> svg;
    std::optional<OutputTarget> png;
};

// Flushes and closes an output; a write that failed on the way or here
// makes the run incomplete.
int CloseOutput(OutputTarget& target, bool written, const std::string& what, const Console& console)
{
    if (target.Close() && written) return ExitDone;
    return Complain(console.err,
                    "could not write the " + what + " to " + target.Name() + "; it is incomplete",
                    ExitWriteFailed);
}

// Rows already scrolling on the terminal show the progress by themselves.
bool ShowsProgress(const RunOptions& options, const Console& console)
{
    const bool rowsOnTerminal = options.csvPath == StandardOutputPath && console.outIsTerminal;
    return console.errIsTerminal && !rowsOnTerminal;
}

PlotTitle TitleOf(const RunOptions& options, std::uint32_t seed)
{
    const std::string runs = options.runs == 1 ? "" : std::to_string(options.runs) + " runs from ";
    std::string parameters;
    for (const ParameterInfo& parameter : Parameters) {
        if (!parameters.empty()) parameters += ", ";
        parameters += std::string(parameter.option) + " " + std::to_string(options.params.*parameter.field);
    }
    return {"Planet Pelik: " + runs + "seed " + std::to_string(seed) + ", " +
                std::to_string(options.generations) + " generations",
            parameters};
}

int WritePlotTo(OutputTarget& svg, const RunOptions& options, std::uint32_t seed,
                const std::vector<PlottedRun>& runs, const Console& console)
{
    WritePlot(svg.Stream(), TitleOf(options, seed), runs);
    return CloseOutput(svg, true, "plot", console);
}

bool WriteRows(OceanWorld& world, const RunOptions& options, OutputTarget& csv, Series* series,
               const Console& console)
{
    if (!ShowsProgress(options, console))
        return WriteRun(world, options.generations, csv.Stream(), {}, series);
    ProgressMeter progress(console.err, options.generations);
    const bool written = WriteRun(
        world, options.generations, csv.Stream(),
        [&progress](std::int32_t generation) { progress.Update(generation); }, series);
    progress.Clear();
    return written;
}

int RunOne(const RunOptions& options, std::uint32_t seed, Outputs& outputs, const Console& console)
{
    const auto world = StartWorld(options.params, seed);
    std::vector<PlottedRun> plotted{{seed, {}}};
    const bool rowsWritten =
        WriteRows(*world, options, outputs.csv, outputs.svg ? &plotted.front().series : nullptr, console);
    if (!outputs.csv.Close() || !rowsWritten) {
        return Complain(console.err,
                        "could not write the CSV to " + outputs.csv.Name() + "; the run is incomplete",
                        ExitWriteFailed);
    }
    if (outputs.dump) {
        WriteDump(*world, outputs.dump->Stream());
        if (const int status = CloseOutput(*outputs.dump, true, "dump", console); status != ExitDone)
            return status;
    }
    if (outputs.png) {
        const bool written = WritePng(world->grids.CurrentView(), outputs.png->Stream());
        if (const int status = CloseOutput(*outputs.png, written, "picture", console); status != ExitDone)
            return status;
    }
    if (!outputs.svg) return ExitDone;
    return WritePlotTo(*outputs.svg, options, seed, plotted, console);
}

std::int32_t JobsFor(const RunOptions& options)
{
    if (options.jobs) return *options.jobs;
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

int RunMany(const RunOptions& options, std::uint32_t seed, Outputs& outputs, const Console& console)
{
    const BatchPlan plan{options.params, seed, options.runs, options.generations, JobsFor(options)};
    std::optional<ProgressMeter> progress;
    if (ShowsProgress(options, console)) progress.emplace(console.err, options.runs, "run");
    std::vector<PlottedRun> plotted;
    std::ostream& csv = outputs.csv.Stream();
    WriteBatchCsvHeader(csv);
    const bool rowsWritten = csv && RunBatch(plan, [&](std::int32_t run, Series&& series) {
                                 WriteBatchCsvRows(csv, run, SeedOfRun(seed, run), series);
                                 if (progress) progress->Update(run + 1);
                                 // Only the plot needs a run once its rows are written.
                                 if (outputs.svg)
                                     plotted.push_back({SeedOfRun(seed, run), std::move(series)});
                                 return static_cast<bool>(csv);
                             });
    if (progress) progress->Clear();
    if (!outputs.csv.Close() || !rowsWritten) {
        return Complain(console.err,
                        "could not write the CSV to " + outputs.csv.Name() + "; the batch is incomplete",
                        ExitWriteFailed);
    }
    if (!outputs.svg) return ExitDone;
    return WritePlotTo(*outputs.svg, options, seed, plotted, console);
}

// A seed from the clock is announced so that the run can be repeated.
std::uint32_t ChooseSeed(const RunOptions& options, const Console& console)
{
    if (options.seed) return *options.seed;
    const std::uint32_t seed = ClockSeed();
    console.err << "seed " << seed << '\n' << std::flush;
    return seed;
}

}  // namespace

int RunMain(std::span<const std::string_view> args, const Console& console)
{
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.options) return Complain(console.err, parsed.error + " (see --help)", ExitBadInput);
    const RunOptions& options = *parsed.options;
    if (options.help) return Print(UsageText(), console);
    if (options.version) return Print(VersionText(), console);

    Outputs outputs(options, console.out);
    if (const OutputTarget* unopened = outputs.Unopened()) {
        return Complain(console.err, unopened->OpenProblem(), ExitBadInput);
    }
    const std::uint32_t seed = ChooseSeed(options, console);
    if (options.runs == 1) return RunOne(options, seed, outputs, console);
    return RunMany(options, seed, outputs, console);
}

}  // namespace pelik::runner
