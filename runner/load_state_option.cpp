/*
 * Loads the ocean the options name, then refuses it if it is a whole saved state and the options
 * also set what such a state fixes. The check comes after loading because only the loaded contents
 * tell a saved state from plain cells, which pass without it.
 */
#include "runner/load_state_option.h"

#include "text/quoted.h"

namespace pelik::runner {
namespace {

// What a saved state cannot be used with, or "".
std::string StateConflict(const RunOptions& options)
{
    if (!options.IsSingleRun()) return "a saved state starts one run, not a batch";
    if (options.seed) return "a saved state holds its run's seed, so --seed cannot be used with it";
    if (options.pointsPath) return "a saved state holds its parameters, so --points cannot be used with it";
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (options.given[k])
            return "a saved state holds its parameters, so --" + std::string(Parameters[k].option) +
                   " cannot be used with it";
    }
    return {};
}

}  // namespace

experiment::LoadedOcean LoadStateOption(const RunOptions& options, const std::function<bool()>& stopped)
{
    if (!options.loadStatePath) return {};
    experiment::LoadedOcean loaded = experiment::LoadOceanFile(*options.loadStatePath, stopped);
    if (loaded.saved.world) {
        // The value returned here carries only the problem, so the loaded world is dropped.
        if (std::string conflict = StateConflict(options); !conflict.empty())
            return {.problem = std::move(conflict) + " (" + Quoted(*options.loadStatePath) + ")"};
    }
    return loaded;
}

}  // namespace pelik::runner
