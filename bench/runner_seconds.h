#pragma once

// A whole planet-pelik-sim command run in this process, for the benchmarks
// that time the runner end to end.

#include "outputs/console.h"
#include "runner/runner_main.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pelik {

// planet-pelik-sim with these arguments, its output kept in memory and its
// errors shown if it fails; the seconds it took.
inline double RunnerSeconds(const std::vector<std::string>& args)
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    const auto start = std::chrono::steady_clock::now();
    const int status = runner::RunMain(views, outputs::Console{out, err, false, false});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) std::fputs(err.str().c_str(), stderr);
    return seconds;
}

}  // namespace pelik
