/*
 * Computes means, deviations, intervals and quantiles, and writes numbers as text. The functions
 * keep no state; the deviation builds on Mean, and the quartiles on Quantile. Mean and Quantile
 * rely on the caller for at least one value.
 */
#include "experiment/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace pelik::experiment {
namespace {

// The standard normal's 97.5 % quantile: a two-sided 95 % interval.
constexpr double Z95 = 1.959963984540054;

}  // namespace

std::string SixDecimals(double value)
{
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that makes 317 characters, so the buffer suffices.
    char text[400];
    const auto written = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 6);
    return std::string(text, written.ptr);
}

std::string SixDecimals(const std::optional<double>& value) { return value ? SixDecimals(*value) : ""; }

double Mean(std::span<const double> values)
{
    double sum = 0;
    for (const double value : values) sum += value;
    return sum / static_cast<double>(values.size());
}

std::optional<double> SampleStandardDeviation(std::span<const double> values)
{
    if (values.size() < 2) return std::nullopt;
    const double mean = Mean(values);
    double squares = 0;
    for (const double value : values) squares += (value - mean) * (value - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

Interval WilsonInterval(std::int64_t hits, std::int64_t trials)
{
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(hits) / n;
    const double z2 = Z95 * Z95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    // The z2 term keeps the width above 0 even when p is 0 or 1: 0 hits in 10 trials give 0 to
    // about 0.278.
    const double half = Z95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // Rounding may carry an end a hair past 0 or 1, which would print "-0.000000".
    return {std::clamp(centre - half, 0.0, 1.0), std::clamp(centre + half, 0.0, 1.0)};
}

double Quantile(std::span<const double> sorted, double q)
{
    const double h = static_cast<double>(sorted.size() - 1) * q;
    const auto below = static_cast<std::size_t>(std::floor(h));
    // At q = 1 below is already the last index, so above must stop there too.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    // For 10, 20, 30, 40 and q = 0.25, h is 0.75, and the result is 10 + 0.75 * 10 = 17.5.
    return sorted[below] + (h - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

Quartiles QuartilesOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75)};
}

}  // namespace pelik::experiment
