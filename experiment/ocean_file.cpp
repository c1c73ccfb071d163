#include "runner/start_file.h"

#include "text/quoted.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pelik::runner {
namespace {

// What a saved state cannot be used with, or "".
std::string StateConflict(const RunOptions& options)
{
    if (!options.IsSingleRun()) return "a saved state starts one run, not a batch";
    if (options.seed) return "a saved state holds its run's seed, so --seed cannot be used with it";
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (options.given[k])
            return "a saved state holds its parameters, so --" + std::string(Parameters[k].option) +
                   " cannot be used with it";
    }
    return {};
}

}  // namespace

LoadedStart LoadStart(const RunOptions& options)
{
    if (!options.loadStatePath) return {};
    const std::string name = Quoted(*options.loadStatePath);
    std::ifstream file(*options.loadStatePath, std::ios::binary);
    if (!file) return {.problem = "cannot read " + name + ": " + std::strerror(errno)};
    StartReading reading = ReadStart(file);
    if (file.bad()) return {.problem = "cannot read " + name + ": " + std::strerror(errno)};
    if (reading.problem) return {.problem = "cannot load " + name + ": " + reading.problem->Describe()};
    LoadedStart start{.saved = std::move(reading.run), .drawn = std::move(reading.cells)};
    if (start.saved.world) {
        if (std::string conflict = StateConflict(options); !conflict.empty())
            return {.problem = std::move(conflict) + " (" + name + ")"};
    }
    return start;
}

}  // namespace pelik::runner
