// The time measures: the periodogram against a plain discrete Fourier
// transform, periods and lags of series whose answer is known, the runs
// too short or extinct to measure, and the same bits from every thread.

#include "experiment/time_measures.h"
#include "experiment/fft_plans.h"
#include "experiment/oscillations.h"
#include "experiment/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <thread>
#include <vector>

namespace pelik::experiment {
namespace {

constexpr double Pi = std::numbers::pi;

std::vector<double> Series(std::size_t n, double (*value)(double t))
{
    std::vector<double> series;
    for (std::size_t t = 0; t < n; ++t) series.push_back(value(static_cast<double>(t)));
    return series;
}

// A series that no simple formula gives: a generator's output.
std::vector<double> Jagged(std::size_t n)
{
    std::vector<double> series;
    std::uint32_t state = 12345;
    for (std::size_t t = 0; t < n; ++t) {
        state = state * 1664525u + 1013904223u;
        series.push_back(static_cast<double>(state >> 20) + 0.3 * static_cast<double>(t));
    }
    return series;
}

// The line fitted by the normal equations, solved apart from the program.
std::vector<double> PlainDetrended(const std::vector<double>& series)
{
    const double n = static_cast<double>(series.size());
    double st = 0, sx = 0, stt = 0, stx = 0;
    for (std::size_t t = 0; t < series.size(); ++t) {
        st += static_cast<double>(t);
        sx += series[t];
        stt += static_cast<double>(t) * static_cast<double>(t);
        stx += static_cast<double>(t) * series[t];
    }
    const double slope = (n * stx - st * sx) / (n * stt - st * st);
    const double intercept = (sx - slope * st) / n;
    std::vector<double> rest;
    for (std::size_t t = 0; t < series.size(); ++t)
        rest.push_back(series[t] - intercept - slope * static_cast<double>(t));
    return rest;
}

// sum_t x_t exp(-2 pi i k t / n), term by term.
std::vector<double> PlainPeriodogram(const std::vector<double>& series)
{
    const std::vector<double> x = PlainDetrended(series);
    const std::size_t n = x.size();
    std::vector<double> power;
    for (std::size_t k = 0; k <= n / 2; ++k) {
        std::complex<double> sum = 0;
        for (std::size_t t = 0; t < n; ++t)
            sum += x[t] * std::polar(1.0, -2 * Pi * static_cast<double>(k * t % n) / static_cast<double>(n));
        const double scale = k == 0 || 2 * k == n ? 1.0 : 2.0;
        power.push_back(scale * std::norm(sum) / static_cast<double>(n));
    }
    return power;
}

TEST(Spectrum, DetrendingLeavesWhatTheLineDoesNotExplain)
{
    for (const std::size_t n : {1u, 2u, 3u, 10u, 101u}) {
        const std::vector<double> series = Jagged(n);
        const std::vector<double> detrended = Detrended(series);
        const std::vector<double> plain = n > 1 ? PlainDetrended(series) : std::vector<double>{0};
        ASSERT_EQ(detrended.size(), n);
        for (std::size_t t = 0; t < n; ++t) EXPECT_NEAR(detrended[t], plain[t], 1e-6) << n << ", t " << t;
    }
    const std::vector<double> line = Series(50, [](double t) { return 3 - 2 * t; });
    for (const double value : Detrended(line)) EXPECT_NEAR(value, 0, 1e-12);
}

TEST(Spectrum, ThePeriodogramIsTheDiscreteTransformsPower)
{
    // Even and odd lengths, primes and lengths of many factors.
    for (const std::size_t n : {4u, 5u, 16u, 17u, 60u, 97u, 128u, 210u}) {
        const std::vector<double> series = Jagged(n);
        const Periodogram periodogram = PeriodogramOf(series);
        const std::vector<double> plain = PlainPeriodogram(series);
        ASSERT_EQ(periodogram.power.size(), n / 2 + 1);
        for (std::size_t k = 0; k < plain.size(); ++k) {
            EXPECT_DOUBLE_EQ(periodogram.frequency[k], static_cast<double>(k) / static_cast<double>(n));
            EXPECT_NEAR(periodogram.power[k], plain[k], 1e-7 * (1 + plain[k])) << n << ", k " << k;
        }
    }
}

TEST(Spectrum, TheDominantPeriodOfASwingOverADrift)
{
    // Amplitude 10 at period 20 over 200 generations, on a rising line: the
    // peak is at k = 10 and holds A^2 n / 2. (A swing even about the middle
    // of the series is what the line fitted to it leaves alone.)
    const std::vector<double> series =
        Series(200, [](double t) { return 100 + 0.5 * t + 10 * std::cos(2 * Pi * (t - 99.5) / 20); });
    const auto peak = DominantPeak(PeriodogramOf(series));
    ASSERT_TRUE(peak);
    EXPECT_DOUBLE_EQ(peak->period, 20);
    EXPECT_NEAR(peak->power, 10000, 1e-6);
    // Two swings: the stronger wins, whatever its period.
    const std::vector<double> two =
        Series(240, [](double t) { return 3 * std::sin(2 * Pi * t / 8) + 5 * std::cos(2 * Pi * t / 30); });
    EXPECT_DOUBLE_EQ(DominantPeak(PeriodogramOf(two))->period, 30);
    // A flat series or a straight line has no swing.
    EXPECT_FALSE(DominantPeak(PeriodogramOf(std::vector<double>(40, 7.0))));
    EXPECT_FALSE(DominantPeak(PeriodogramOf(Series(40, [](double t) { return 1 + t; }))));
}

TEST(Spectrum, TheSharksLagIsWhereTheyBestFollowTheFish)
{
    const std::vector<double> fish =
        Series(400, [](double t) { return 500 + 80 * std::sin(2 * Pi * t / 40); });
    const std::vector<double> sharks =
        Series(400, [](double t) { return 90 + 20 * std::sin(2 * Pi * (t - 7) / 40); });
    const auto lag = PeakLag(fish, sharks);
    ASSERT_TRUE(lag);
    EXPECT_EQ(lag->lag, 7);
    // r(7) sums n - 7 products of a perfect match, over n.
    EXPECT_NEAR(lag->correlation, 393.0 / 400, 0.01);
    // Sharks ahead of the fish: a negative lag.
    EXPECT_EQ(PeakLag(sharks, fish)->lag, -7);
    // Against itself, at no lag, exactly.
    const auto same = PeakLag(fish, fish);
    EXPECT_EQ(same->lag, 0);
    EXPECT_NEAR(same->correlation, 1, 1e-12);
    EXPECT_FALSE(PeakLag(fish, std::vector<double>(400, 3.0)));
    // A follower 150 generations behind lies past a quarter of 400: the
    // nearer match, a period earlier at -(40 - 150 % 40) = -10, is taken.
    const std::vector<double> far = Series(400, [](double t) { return std::sin(2 * Pi * (t - 150) / 40); });
    EXPECT_EQ(PeakLag(fish, far)->lag, -10);
    EXPECT_EQ(LongestLag(400), 100);
    EXPECT_EQ(LongestLag(4), 1);
    EXPECT_EQ(LongestLag(3), 1);
}

TEST(Spectrum, SmoothSizesHaveOnlySmallFactors)
{
    const std::pair<std::size_t, std::size_t> cases[] = {{1, 1},   {11, 12},     {13, 14},
                                                         {97, 98}, {1999, 2000}, {15001, 15120}};
    for (const auto& [n, smooth] : cases) EXPECT_EQ(SmoothSize(n), smooth) << n;
}

std::vector<PopulationCount> Counts(std::size_t n, PopulationCount (*count)(std::size_t t))
{
    std::vector<PopulationCount> counts;
    for (std::size_t t = 0; t < n; ++t) counts.push_back(count(t));
    return counts;
}

TEST(TimeMeasures, MeansSpreadsPeriodsAndTheLagOfARun)
{
    const std::vector<PopulationCount> late = Counts(300, [](std::size_t t) {
        const double phase = 2 * Pi * static_cast<double>(t) / 30;
        return PopulationCount{
            static_cast<std::int32_t>(std::lround(1000 + 200 * std::sin(phase))),
            static_cast<std::int32_t>(std::lround(100 + 40 * std::sin(phase - 2 * Pi * 8 / 30)))};
    });
    const TimeMeasures measures = MeasureTime(late);
    ASSERT_TRUE(measures.fish && measures.sharks);
    std::vector<double> fish;
    for (const PopulationCount& count : late) fish.push_back(count.fish);
    double mean = 0;
    for (const double value : fish) mean += value / 300;
    double squares = 0;
    for (const double value : fish) squares += (value - mean) * (value - mean);
    EXPECT_NEAR(measures.fish->mean, mean, 1e-9);
    EXPECT_NEAR(measures.fish->sd, std::sqrt(squares / 299), 1e-9);
    EXPECT_NEAR(*measures.fish->cv, measures.fish->sd / measures.fish->mean, 1e-15);
    EXPECT_DOUBLE_EQ(*measures.fish->period, 30);
    EXPECT_DOUBLE_EQ(*measures.sharks->period, 30);
    EXPECT_GT(*measures.fish->power, *measures.sharks->power);
    EXPECT_EQ(measures.sharksLag, 8);
    EXPECT_GT(*measures.lagCorrelation, 0.9);
}

TEST(TimeMeasures, RunsTooShortOrExtinctBeforeTheTransientEndedAreNotMeasured)
{
    const auto swinging = [](std::size_t t) {
        return PopulationCount{static_cast<std::int32_t>(10 + t % 3), static_cast<std::int32_t>(5 + t % 2)};
    };
    EXPECT_EQ(MeasureTime(Counts(static_cast<std::size_t>(LeastMeasuredGenerations) - 1, swinging)),
              TimeMeasures{});
    EXPECT_TRUE(MeasureTime(Counts(static_cast<std::size_t>(LeastMeasuredGenerations), swinging)).fish);
    // The sharks were gone when the transient ended: only the fish are measured.
    const TimeMeasures noSharks = MeasureTime(Counts(50, [](std::size_t t) {
        return PopulationCount{static_cast<std::int32_t>(100 + t % 5), 0};
    }));
    EXPECT_TRUE(noSharks.fish);
    EXPECT_FALSE(noSharks.sharks);
    EXPECT_FALSE(noSharks.sharksLag);
    // The sharks die out after it: measured, their zeros included.
    const TimeMeasures dying = MeasureTime(Counts(50, [](std::size_t t) {
        return PopulationCount{static_cast<std::int32_t>(100 + t % 5),
                               t < 20 ? static_cast<std::int32_t>(30 - t) : 0};
    }));
    ASSERT_TRUE(dying.sharks);
    EXPECT_GT(dying.sharks->mean, 0);
    // A settled ocean: no swing, so no period and no lag, but a mean.
    const TimeMeasures still = MeasureTime(Counts(50, [](std::size_t) { return PopulationCount{400, 30}; }));
    ASSERT_TRUE(still.fish);
    EXPECT_EQ(still.fish->mean, 400);
    EXPECT_EQ(still.fish->sd, 0);
    EXPECT_EQ(still.fish->cv, 0);
    EXPECT_FALSE(still.fish->period);
    EXPECT_FALSE(still.sharksLag);
}

TEST(TimeMeasures, LateSeriesSkipsTheTransient)
{
    LateSeries late(3);
    for (std::int32_t g = 0; g < 6; ++g) late.Count({g, 2 * g});
    ASSERT_EQ(late.Counts().size(), 3u);
    EXPECT_EQ(late.Counts().front(), (PopulationCount{3, 6}));
    LateSeries none(0);
    none.Count({1, 1});
    EXPECT_EQ(none.Counts().size(), 1u);
}

// Plans are made under a lock and shared; every thread gets the very bits
// one thread alone gets, for lengths made fresh and lengths made before.
TEST(TimeMeasures, EveryThreadGetsTheSameBits)
{
    std::vector<std::vector<PopulationCount>> runs;
    for (std::size_t k = 0; k < 24; ++k) {
        std::vector<PopulationCount> counts;
        std::uint32_t state = static_cast<std::uint32_t>(k) + 1;
        for (std::size_t t = 0; t < 300 + 37 * k; ++t) {
            state = state * 1664525u + 1013904223u;
            counts.push_back({static_cast<std::int32_t>(1000 + (state >> 24)),
                              static_cast<std::int32_t>(50 + (state >> 28))});
        }
        runs.push_back(std::move(counts));
    }
    std::vector<TimeMeasures> alone;
    for (const auto& run : runs) alone.push_back(MeasureTime(run));
    for (int round = 0; round < 2; ++round) {
        std::vector<TimeMeasures> together(runs.size());
        {
            std::vector<std::jthread> threads;
            for (std::size_t t = 0; t < 6; ++t)
                threads.emplace_back([&, t] {
                    for (std::size_t k = t; k < runs.size(); k += 6) together[k] = MeasureTime(runs[k]);
                });
        }
        EXPECT_EQ(together, alone) << "round " << round;
    }
}

}  // namespace
}  // namespace pelik::experiment
