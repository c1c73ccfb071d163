/*
 * Loads the points file and moves its points into the options once nothing given beside them
 * conflicts.
 */
#include "runner/points_option.h"

#include "experiment/csv_rows.h"
#include "experiment/points_file.h"
#include "text/quoted.h"

namespace pelik::runner {

std::string ReadPointsOption(RunOptions& options, const std::function<bool()>& stopped)
{
    if (!options.pointsPath) return {};
    experiment::LoadedPoints loaded = experiment::LoadPointsFile(*options.pointsPath, stopped);
    // Must come before loaded.points is dereferenced below.
    if (!loaded.problem.empty()) return loaded.problem;
    if (std::string problem = experiment::GivenBesidePoints(
            options, *loaded.points, "the points file " + Quoted(*options.pointsPath), CommandLineWords());
        !problem.empty())
        return problem;
    options.points = std::move(loaded.points);
    // Runs last because it checks the options with the points in place; they stay there even if it
    // reports a conflict.
    return OptionsConflict(options);
}

}  // namespace pelik::runner
