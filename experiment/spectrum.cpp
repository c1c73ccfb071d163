/*
 * Turns a series into its spectrum and finds the lag between two series, both through Fourier
 * transforms. Each path first removes the straight line with Detrended, and Fill then copies the
 * result into a transform's input buffer. PeriodogramOf gives the powers that DominantPeak
 * searches, while PeakLag multiplies two transforms and goes back to read the correlations by lag.
 * Nothing is kept between calls.
 */
#include "experiment/spectrum.h"

#include "experiment/fft_plans.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

namespace pelik::experiment {
namespace {

double SumOfSquares(std::span<const double> values)
{
    double sum = 0;
    for (const double value : values) sum += value * value;
    return sum;
}

// The series in an FFTW buffer of `size` values, zero past its end.
void Fill(RealBuffer& buffer, std::span<const double> series)
{
    for (std::size_t t = 0; t < buffer.size(); ++t) buffer[t] = t < series.size() ? series[t] : 0.0;
}

// Whether the lag at `candidate` beats the best so far.
bool Beats(double value, std::int64_t candidate, double best, std::int64_t bestLag)
{
    // Ties are settled by exact comparison: at equal values lag 3 beats -5, and 3 beats -3, so the
    // order of the search does not matter.
    if (value != best) return value > best;
    if (std::llabs(candidate) != std::llabs(bestLag)) return std::llabs(candidate) < std::llabs(bestLag);
    return candidate > bestLag;
}

}  // namespace

std::vector<double> Detrended(std::span<const double> series)
{
    const std::size_t n = series.size();
    std::vector<double> detrended(series.begin(), series.end());
    // n is unsigned, so n - 1 below would wrap round for an empty series.
    if (n == 0) return detrended;
    const double middle = static_cast<double>(n - 1) / 2;
    double mean = 0;
    for (const double value : series) mean += value;
    mean /= static_cast<double>(n);
    double covariance = 0;
    double spread = 0;
    for (std::size_t t = 0; t < n; ++t) {
        // Times are counted from the middle, so the slope and the mean can be fitted apart: for n
        // = 4 they are -1.5, -0.5, 0.5 and 1.5, and spread is 5.
        const double from = static_cast<double>(t) - middle;
        covariance += from * (series[t] - mean);
        spread += from * from;
    }
    // A single value has no spread; with slope 0 it detrends to 0 instead of dividing by 0.
    const double slope = spread > 0 ? covariance / spread : 0.0;
    for (std::size_t t = 0; t < n; ++t)
        detrended[t] = series[t] - mean - slope * (static_cast<double>(t) - middle);
    return detrended;
}

Periodogram PeriodogramOf(std::span<const double> series)
{
    const std::size_t n = series.size();
    Periodogram periodogram;
    if (n == 0) return periodogram;
    RealBuffer input(n);
    Fill(input, Detrended(series));
    ComplexBuffer coefficients(n / 2 + 1);
    ForwardTransform(input, coefficients);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        // A real series has equal power at k and n - k, and only the lower half is stored, hence
        // the doubling. k = 0 and k = n/2 have no partner: for n = 4 only k = 1 is doubled.
        const bool single = k == 0 || 2 * k == n;
        periodogram.frequency.push_back(static_cast<double>(k) / static_cast<double>(n));
        periodogram.power.push_back((single ? 1.0 : 2.0) * std::norm(coefficients[k]) /
                                    static_cast<double>(n));
    }
    return periodogram;
}

std::optional<SpectralPeak> DominantPeak(const Periodogram& periodogram)
{
    std::size_t best = 0;
    for (std::size_t k = 1; k < periodogram.power.size(); ++k) {
        // best == 0 means no peak yet, so a power must exceed 0 to count. The strict comparison
        // keeps the smaller k of equal powers.
        if (periodogram.power[k] > (best == 0 ? 0.0 : periodogram.power[best])) best = k;
    }
    if (best == 0) return std::nullopt;
    return SpectralPeak{1.0 / periodogram.frequency[best], periodogram.power[best]};
}

std::int64_t LongestLag(std::size_t n) { return std::max<std::int64_t>(1, static_cast<std::int64_t>(n / 4)); }

std::optional<LagPeak> PeakLag(std::span<const double> leader, std::span<const double> follower)
{
    const std::size_t n = leader.size();
    const std::vector<double> a = Detrended(leader);
    const std::vector<double> b = Detrended(follower);
    const double scale = std::sqrt(SumOfSquares(a) * SumOfSquares(b));
    // Written as a negation so that a NaN scale is turned away too.
    if (n == 0 || !(scale > 0)) return std::nullopt;
    // Zero-padded to at least 2n - 1 values, the circular correlation of
    // the transforms is the linear one at every lag.
    const std::size_t size = SmoothSize(2 * n - 1);
    RealBuffer first(size);
    RealBuffer second(size);
    Fill(first, a);
    Fill(second, b);
    ComplexBuffer firstCoefficients(size / 2 + 1);
    ComplexBuffer secondCoefficients(size / 2 + 1);
    ForwardTransform(first, firstCoefficients);
    ForwardTransform(second, secondCoefficients);
    // Conjugating the leader's side makes a positive lag mean that the follower comes later;
    // swapping the two would flip the sign.
    for (std::size_t k = 0; k < firstCoefficients.size(); ++k)
        secondCoefficients[k] *= std::conj(firstCoefficients[k]);
    BackwardTransform(secondCoefficients, first);
    // The round trip through both transforms multiplies by size, which is divided out here along
    // with the scale. From here on, first holds correlations by lag, no longer the leader.
    LagPeak best{0, first[0] / (static_cast<double>(size) * scale)};
    const std::int64_t longest = LongestLag(n);
    for (std::int64_t lag = -longest; lag <= longest; ++lag) {
        // Negative lags wrap round to the buffer's end: with size 8, lag -1 is read at 7.
        const std::size_t at =
            lag >= 0 ? static_cast<std::size_t>(lag) : size - static_cast<std::size_t>(-lag);
        const double value = first[at] / (static_cast<double>(size) * scale);
        if (Beats(value, lag, best.correlation, best.lag)) best = {static_cast<std::int32_t>(lag), value};
    }
    return best;
}

}  // namespace pelik::experiment
