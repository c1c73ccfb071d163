#pragma once

// The values a parameter option takes in a sweep: one number, a list
// "5,10,20", an inclusive range "FIRST:STEP:LAST", or a list mixing both
// ("1,5:5:20" is 1, 5, 10, 15, 20). Numbers are strict decimal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::experiment {

// More values than this for one parameter is a mistake, not a sweep.
inline constexpr std::int64_t MaxSweepValues = 1'000'000;

// Exactly one of the two is set: the values in the order written, or a
// description of the first problem.
struct SweepValues {
    std::vector<std::int32_t> values;
    std::string error;
};

SweepValues ParseSweepValues(std::string_view text);

}  // namespace pelik::experiment
