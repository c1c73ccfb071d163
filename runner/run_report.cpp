#include "runner/run_report.h"

#include "runner/runner_main.h"
#include "runner/stop_signal.h"
#include "sim/parameter_table.h"

#include <new>
#include <ostream>

namespace pelik::runner {

int Complain(const Console& console, const std::string& problem, int status)
{
    console.err << "planet-pelik-sim: " << problem << '\n' << std::flush;
    return status;
}

std::string Describe(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return "out of memory";
    return failure.what();
}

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

int FinishOutputs(OutputSet& outputs, const Console& console, std::string_view incomplete)
{
    const std::string problem = outputs.FinishAll();
    if (problem.empty()) return ExitDone;
    return Complain(console, problem + "; " + std::string(incomplete), ExitWriteFailed);
}

std::string StoppedBy(const Console& console) { return "stopped by " + SignalName(console.StopSignal()); }

}  // namespace pelik::runner
