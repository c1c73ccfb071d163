#pragma once

// The spectral measures of a series: its periodogram and its dominant
// period, and the lag at which one series best follows another. Both work on
// the series less its least-squares line, so that a slow drift is not taken
// for the longest period.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelik::experiment {

// The series less the straight line fitted to it by least squares, over
// t = 0, 1, ..., n - 1.
std::vector<double> Detrended(std::span<const double> series);

// The one-sided periodogram of the detrended series x_t of n values, at the
// frequencies f_k = k / n cycles per generation for k = 0..n/2:
// P_k = c_k |X_k|^2 / n, X_k = sum_t x_t exp(-2 pi i k t / n), with c_k = 2
// but for k = 0 and k = n/2 (n even), where it is 1. This is
// scipy.signal.periodogram(x, detrend="linear") with its defaults.
struct Periodogram {
    std::vector<double> frequency;
    std::vector<double> power;
};
Periodogram PeriodogramOf(std::span<const double> series);

// The highest power at a frequency above 0, and its period 1 / f_k = n / k;
// of equal powers, the longest period. None when every power is 0.
struct SpectralPeak {
    double period = 0;
    double power = 0;
};
std::optional<SpectralPeak> DominantPeak(const Periodogram& periodogram);

// The lag tau, |tau| <= LongestLag(n), at which the detrended follower best
// matches the detrended leader: the largest
// r(tau) = sum_t a_t b_(t+tau) / (n s_a s_b), s the root mean square, over
// the n - |tau| pairs; of equal values the smallest |tau|, then the
// positive one. None when either series is flat. The series are of one
// length. Lags are looked for up to a quarter of the series, beyond which
// too few pairs are left to trust (Box and Jenkins' rule).
std::int64_t LongestLag(std::size_t n);
struct LagPeak {
    std::int32_t lag = 0;
    double correlation = 0;
};
std::optional<LagPeak> PeakLag(std::span<const double> leader, std::span<const double> follower);

}  // namespace pelik::experiment
