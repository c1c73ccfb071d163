/*
 * Carries a headless run from its arguments to an exit status: parse, open the outputs, choose the
 * seed, run, then finish the CSV and the dump. Bad options and outputs that do not open return
 * ExitBadInput before a world is built; writes that fail later return ExitWriteFailed. Messages go
 * to the error stream, apart from the rows.
 */
#include "runner_main.h"

#include "ocean_run.h"
#include "output_target.h"
#include "progress_meter.h"
#include "random_source.h"
#include "run_options.h"

#include <optional>
#include <ostream>
#include <string>

namespace pelik::runner {
namespace {

int Complain(std::ostream& err, const std::string& problem, int status)
{
    err << "planet-pelik-sim: " << problem << '\n' << std::flush;
    return status;
}

int PrintUsage(const Console& console)
{
    // Flushed before the stream is tested, because a failed write may show only when the buffer is
    // emptied.
    console.out << UsageText() << std::flush;
    if (console.out) return ExitDone;
    return Complain(console.err, "could not write the usage to standard output", ExitWriteFailed);
}

// Rows already scrolling on the terminal show the progress by themselves.
bool ShowsProgress(const RunOptions& options, const Console& console)
{
    const bool rowsOnTerminal = options.csvPath == StandardOutputPath && console.outIsTerminal;
    return console.errIsTerminal && !rowsOnTerminal;
}

bool WriteRows(OceanWorld& world, const RunOptions& options, OutputTarget& csv, const Console& console)
{
    if (!ShowsProgress(options, console)) return WriteRun(world, options.generations, csv.Stream());
    ProgressMeter progress(console.err, options.generations);
    const bool written = WriteRun(world, options.generations, csv.Stream(),
                                  [&progress](std::int32_t generation) { progress.Update(generation); });
    // Erased after a failed write too, so that the complaint from Run does not land on the
    // progress line.
    progress.Finish();
    return written;
}

int Run(const RunOptions& options, std::uint32_t seed, OutputTarget& csv, OutputTarget* dump,
        const Console& console)
{
    const auto world = StartWorld(options.params, seed);
    const bool rowsWritten = WriteRows(*world, options, csv, console);
    // Finish stands first so that it is called even when the rows failed; the other way round, the
    // short circuit would skip it.
    if (!csv.Finish() || !rowsWritten) {
        return Complain(console.err, "could not write the CSV to " + csv.Name() + "; the run is incomplete",
                        ExitWriteFailed);
    }
    // Reached only with a complete CSV, so the dump shows the world after the last generation
    // asked for.
    if (dump == nullptr) return ExitDone;
    WriteDump(*world, dump->Stream());
    if (dump->Finish()) return ExitDone;
    return Complain(console.err, "could not write the dump to " + dump->Name() + "; it is incomplete",
                    ExitWriteFailed);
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
    if (options.help) return PrintUsage(console);

    OutputTarget csv(options.csvPath, console.out);
    if (!csv.IsOpen()) return Complain(console.err, csv.OpenProblem(), ExitBadInput);
    // Opened before the run, so that a bad dump path is refused at once and not after a long
    // simulation.
    std::optional<OutputTarget> dump;
    if (options.dumpPath) dump.emplace(*options.dumpPath, console.out);
    if (dump && !dump->IsOpen()) return Complain(console.err, dump->OpenProblem(), ExitBadInput);

    // The seed is chosen last, so a command refused above announces none.
    return Run(options, ChooseSeed(options, console), csv, dump ? &*dump : nullptr, console);
}

}  // namespace pelik::runner
