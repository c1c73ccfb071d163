#pragma once

// A points file: a CSV whose header names some of the five parameters, by
// their option names ("fish-pop") or their CSV columns ("fish_pop"), and
// whose every further line is one point, in order. The file is CSV as its
// standard has it: a cell may be in double quotes, a line may end in
// "\r\n", and a byte-order mark may come first. Values are strict decimal
// 32-bit integers. The parameters the file does not name are left to the
// plan's one value.

#include "experiment/sweep_plan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelik::experiment {

// The largest points file read: MaxPoints lines of five values with
// room to spare.
inline constexpr std::size_t LargestPointsText = std::size_t{1} << 30;

// The parameter a column names, by its option or its CSV column, or nullptr.
const ParameterInfo* ParameterOfColumn(std::string_view name);

// Where a points file goes wrong: its line (the header is line 1), the
// column when one cell is at fault (from 1; 0 for the whole line), and what.
struct PointsProblem {
    std::int64_t line = 0;
    std::int64_t column = 0;
    std::string what;

    // "line 3, column 2: fish_pop needs a 32-bit integer, got '12x'"
    std::string Describe() const;
};

// Exactly one of the two is set.
struct PointsReading {
    std::optional<PointList> points;
    std::optional<PointsProblem> problem;
};

PointsReading ReadPointsText(std::string_view text);

// Exactly one of the two is set; the problem names the file:
// "cannot read 'p.csv': ..." or "points file 'p.csv': line 3: ...".
struct LoadedPoints {
    std::shared_ptr<const PointList> points;
    std::string problem;
};

// Reads the file at the path, whole, once. Waiting for a pipe or a FIFO
// ends once `stopped` says so.
LoadedPoints LoadPointsFile(const std::string& path, const std::function<bool()>& stopped = {});

}  // namespace pelik::experiment
