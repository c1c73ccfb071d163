/*
 * Puts the end of a run into words and an exit status, and prepares the gatherers that write a
 * point's rows. Complain is the one function here that writes to standard error: FinishOutputs
 * goes through it, while Describe and StoppedBy only build text for their callers. PointsFor and
 * CurvesFor write their header at once and return a gatherer that writes to the same stream later.
 */
#include "runner/run_report.h"

#include "runner/exit_status.h"
#include "runner/stop_signal.h"
#include "text/quoted.h"

#include <new>
#include <ostream>

namespace pelik::runner {

using outputs::Console;
using outputs::OutputTarget;

// Echoed words are quoted where they are put in a message; escaping the
// whole line as well keeps any byte that slipped through from splitting it
// or reaching the terminal as a command. Escaping escaped text changes
// nothing.
int Complain(const Console& console, const std::string& problem, int status)
{
    console.err << "planet-pelik-sim: " << Escaped(problem) << '\n' << std::flush;
    return status;
}

// The cast also catches types derived from std::bad_alloc, such as std::bad_array_new_length.
std::string Describe(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return "out of memory";
    return failure.what();
}

bool ShowsProgress(const RunOptions& options, const Console& console)
{
    // With the CSV on standard output and that redirected to a file, progress still shows if
    // standard error is a terminal; with both on the terminal it does not.
    const bool rowsOnTerminal = options.csvPath == StandardOutputPath && console.outIsTerminal;
    return console.errIsTerminal && !rowsOnTerminal;
}

int FinishOutputs(RunOutputs& outputs, const Console& console, std::string_view incomplete)
{
    const std::string problem = outputs.FinishAll();
    if (problem.empty()) return ExitDone;
    return Complain(console, problem + "; " + std::string(incomplete), ExitWriteFailed);
}

std::optional<experiment::PointGatherer> PointsFor(OutputTarget* pointSummary, std::int32_t repetitions)
{
    if (pointSummary == nullptr) return std::nullopt;
    std::ostream& csv = pointSummary->Stream();
    experiment::WritePointSummaryHeader(csv);
    // The callback keeps a reference to the target's stream, so the target must outlive the
    // gatherer.
    return std::optional<experiment::PointGatherer>(
        std::in_place, repetitions,
        [&csv](const experiment::PointRuns& point) { experiment::WritePointSummaryRow(csv, point); });
}

// endGeneration is a generation number, not a count of generations.
std::optional<experiment::CurveGatherer> CurvesFor(OutputTarget* pointCurves, std::int32_t repetitions,
                                                   std::int64_t endGeneration)
{
    if (pointCurves == nullptr) return std::nullopt;
    std::ostream& csv = pointCurves->Stream();
    experiment::WritePointCurvesHeader(csv);
    return std::optional<experiment::CurveGatherer>(
        std::in_place, repetitions, endGeneration,
        [&csv](const experiment::PlannedRun& first, const experiment::PointCurve& curve) {
            experiment::WritePointCurveRows(csv, first, curve);
        });
}

std::string StoppedBy(const Console& console) { return "stopped by " + SignalName(console.StopSignal()); }

}  // namespace pelik::runner
