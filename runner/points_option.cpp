/*
 * Loads the batch's points and stores them in the options once no parameter is set both by the
 * file and by its own option. On a load problem or such a clash, options.points is left as it was.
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
    if (!loaded.problem.empty()) return loaded.problem;
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (options.given[k] && loaded.points->named[k])
            return "the points file " + Quoted(*options.pointsPath) + " names " +
                   experiment::ParameterColumn(Parameters[k]) + ", so --" +
                   std::string(Parameters[k].option) + " cannot be used with it";
    }
    options.points = std::move(loaded.points);
    // Must follow the move, so that these checks see the new points.
    return OptionsConflict(options);
}

}  // namespace pelik::runner
