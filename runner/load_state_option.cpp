/*
 * Loads the named file, then checks what it held against the options; a conflict returns a fresh
 * result holding only the problem, so the loaded ocean is dropped with it.
 */
#include "runner/load_state_option.h"

#include "text/quoted.h"

namespace pelik::runner {

experiment::LoadedOcean LoadStateOption(const RunOptions& options, const std::function<bool()>& stopped)
{
    if (!options.loadStatePath) return {};
    experiment::LoadedOcean loaded =
        experiment::LoadOceanFile(*options.loadStatePath, stopped, options.Params().Size());
    if (loaded.drawn) {
        if (std::string conflict = experiment::DrawnSizeProblem(options, CommandLineWords());
            !conflict.empty())
            return {.problem = std::move(conflict)};
    }
    if (loaded.saved.world) {
        // The seed, points file and first run are passed too, and the path is appended in brackets
        // to the message.
        if (std::string conflict = experiment::SavedStateProblem(options, options.seed.has_value(),
                                                                 options.pointsPath.has_value(),
                                                                 options.firstRun, CommandLineWords());
            !conflict.empty())
            return {.problem = std::move(conflict) + " (" + Quoted(*options.loadStatePath) + ")"};
    }
    return loaded;
}

}  // namespace pelik::runner
