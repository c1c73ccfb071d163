#pragma once

// The statistics every summary and measure of the experiment core shares,
// and the text they are written in: six decimals, the same on every machine.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelik::experiment {

// The value with six decimals, "12.500000", the same on every machine.
std::string SixDecimals(double value);
// The same, or "" for none.
std::string SixDecimals(const std::optional<double>& value);

// The mean of the values (not empty), summed in their order.
double Mean(std::span<const double> values);

// The sample standard deviation (divided by n - 1): none for fewer than two.
std::optional<double> SampleStandardDeviation(std::span<const double> values);

// The 95 % Wilson score interval of a share of `hits` in `trials` (> 0).
struct Interval {
    double low = 0;
    double high = 0;
};
Interval WilsonInterval(std::int64_t hits, std::int64_t trials);

// The q-quantile of sorted values (not empty) by linear interpolation
// between order statistics, as numpy's and pandas' default (Hyndman and
// Fan's type 7): h = (n - 1) q.
double Quantile(std::span<const double> sorted, double q);

// Quartiles and median of the values, sorted here.
struct Quartiles {
    double lower = 0;  // the first quartile
    double median = 0;
    double upper = 0;  // the third quartile
};
Quartiles QuartilesOf(std::vector<double> values);

}  // namespace pelik::experiment
