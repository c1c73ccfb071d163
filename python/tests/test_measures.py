"""The measures from Python: the spatial rows, the point curves and the summary's time measures are the
runner's files byte for byte; a world's patches and correlation are the runner's measures of that world; the
periodogram is scipy's; bad bounds are refused naming them."""

from typing import Any

import numpy as np
import pandas as pd
import pytest
from scipy import signal

import planet_pelik
from planet_pelik import _core
from conftest import raises_exactly

# The runner writes fractions with six decimals; empty cells stay empty.
CSV: dict[str, Any] = dict(index=False, float_format="%.6f")


def test_sweeps_spatial_rows_are_the_runners_file(run_runner, tmp_path):
    rows, spatial = planet_pelik.sweep(seed=4, runs=2, generations=30, every=6, fish_gestation=[3, 8],
                                       max_distance=7, spatial=True, jobs=2)
    run_runner("--seed", 4, "--runs", 2, "--generations", 30, "--every", 6, "--fish-gestation", "3,8",
               "--max-distance", 7, "--csv", "rows.csv", "--spatial", "spatial.csv")
    assert list(spatial.columns) == _core.spatial_columns(7)
    assert spatial.to_csv(**CSV).encode() == (tmp_path / "spatial.csv").read_bytes()
    assert len(spatial) == len(rows)
    assert spatial["fish_corr_length"].dtype == "Int64" and spatial["fish_corr_1"].dtype == "float64"


def test_summary_and_spatial_come_together_in_order(run_runner, tmp_path):
    rows, summary, spatial = planet_pelik.sweep(seed=9, runs=3, generations=50, every=25, summary=True, spatial=True)
    run_runner("--seed", 9, "--runs", 3, "--generations", 50, "--every", 25, "--csv", "rows.csv",
               "--summary", "summary.csv", "--spatial", "spatial.csv")
    assert summary.to_csv(**CSV).encode() == (tmp_path / "summary.csv").read_bytes()
    assert spatial.to_csv(**CSV).encode() == (tmp_path / "spatial.csv").read_bytes()
    assert list(spatial["generation"]) == [0, 25, 50] * 3


@pytest.mark.parametrize("arguments, options", [
    (dict(seed=30, runs=4, shark_pop=[20, 200], generations=60, every=5, stop_when="sharks_extinct"),
     ["--seed", 30, "--runs", 4, "--shark-pop", "20,200", "--generations", 60, "--every", 5,
      "--stop-when", "sharks-extinct"]),
    (dict(seed=2, generations=12), ["--seed", 2, "--generations", 12]),
])
def test_point_curves_are_the_runners_file(run_runner, tmp_path, arguments, options):
    frame = planet_pelik.sweep(**arguments)
    run_runner(*options, "--csv", "rows.csv", "--point-curves", "curves.csv")
    curves = planet_pelik.point_curves(frame)
    assert list(curves.columns) == _core.point_curve_columns()
    assert curves.to_csv(**CSV).encode() == (tmp_path / "curves.csv").read_bytes()
    # Read back from the runner's rows, with the repetitions given.
    read = planet_pelik.point_curves(pd.read_csv(tmp_path / "rows.csv"), runs=arguments.get("runs", 1))
    pd.testing.assert_frame_equal(read, curves, check_exact=True)


def test_point_curves_are_the_statistics_pandas_gives_over_the_runs_going():
    frame = planet_pelik.sweep(seed=2, runs=6, generations=200, every=7, stop_when="sharks_extinct", shark_pop=10,
                               stomach_size=3)
    curves = planet_pelik.point_curves(frame)
    by_generation = frame.groupby("generation")["fish"]
    longest = frame.groupby("run")["generation"].max().max()
    assert curves["generation"].max() == longest
    expected = pd.DataFrame({"going": by_generation.size(), "fish_mean": by_generation.mean(),
                             "fish_sd": by_generation.std(), "fish_q1": by_generation.quantile(0.25),
                             "fish_median": by_generation.median(), "fish_q3": by_generation.quantile(0.75)})
    # The curve keeps to the longest run's generations; a run stopped early
    # also records the generation it stopped at.
    expected = expected.loc[curves["generation"]].reset_index(drop=True)
    got = curves[list(expected.columns)]
    assert (got["going"].to_numpy() == expected["going"].to_numpy()).all()
    np.testing.assert_allclose(got.drop(columns="going").to_numpy(dtype=float),
                               expected.drop(columns="going").to_numpy(dtype=float), atol=5e-7)
    assert curves["going"].iloc[-1] < 6, "some runs stopped before the last generation"


def test_summary_of_rows_takes_the_transient_the_runner_takes(run_runner, tmp_path):
    frame = planet_pelik.sweep(seed=6, runs=2, generations=90)
    for transient in (None, 0, 40):
        options = [] if transient is None else ["--transient", transient]
        run_runner("--seed", 6, "--runs", 2, "--generations", 90, *options, "--csv", "/dev/null",
                   "--summary", "summary.csv")
        got = planet_pelik.summary(frame, transient=transient)
        assert got.to_csv(**CSV).encode() == (tmp_path / "summary.csv").read_bytes(), transient
    # Rows read from a file say nothing of the generations asked for: the
    # longest run's take their place, here the same.
    run_runner("--seed", 6, "--runs", 2, "--generations", 90, "--csv", "rows.csv")
    read = pd.read_csv(tmp_path / "rows.csv")
    assert not read.attrs
    pd.testing.assert_frame_equal(planet_pelik.summary(read), planet_pelik.summary(frame), check_exact=True)


def test_the_summarys_time_measures_describe_the_runs_swings():
    _, summary = planet_pelik.sweep(seed=1, runs=2, generations=400, transient=100, summary=True)
    rows = planet_pelik.sweep(seed=1, runs=2, generations=400)
    for run, measured in summary.groupby("run"):
        late = rows[(rows.run == run) & (rows.generation >= 100)]
        assert measured["fish_late_mean"].iloc[0] == pytest.approx(late.fish.mean(), abs=1e-6)
        assert measured["fish_late_sd"].iloc[0] == pytest.approx(late.fish.std(), abs=1e-6)
        assert measured["fish_cv"].iloc[0] == pytest.approx(late.fish.std() / late.fish.mean(), abs=1e-6)
        frequency, power = signal.periodogram(late.fish.to_numpy(dtype=float), detrend="linear")
        peak = 1 + int(np.argmax(power[1:]))
        assert measured["fish_period"].iloc[0] == pytest.approx(1 / frequency[peak], abs=1e-6)
        assert measured["fish_power"].iloc[0] == pytest.approx(power[peak], rel=1e-6)


@pytest.mark.parametrize("length", [4, 5, 64, 97, 250])
def test_spectrum_is_scipys_periodogram_of_the_detrended_series(length):
    series = np.random.default_rng(length).normal(size=length).cumsum() + 0.3 * np.arange(length)
    got = planet_pelik.spectrum(series)
    frequency, power = signal.periodogram(series, detrend="linear")
    np.testing.assert_allclose(got["frequency"], frequency, rtol=0, atol=1e-15)
    np.testing.assert_allclose(got["power"].iloc[1:], power[1:], rtol=1e-9)
    assert got["period"].iloc[0] == np.inf
    np.testing.assert_allclose(got["period"].iloc[1:], 1 / frequency[1:])


def test_a_worlds_patches_and_correlation_are_the_runners_spatial_row(run_runner, tmp_path):
    run_runner("--seed", 3, "--generations", 40, "--every", 40, "--max-distance", 12, "--csv", "/dev/null",
               "--spatial", "spatial.csv")
    row = pd.read_csv(tmp_path / "spatial.csv").iloc[-1]
    world = planet_pelik.World(seed=3)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(40)
    patches = world.patches()
    assert (len(patches.fish), patches.fish.max(), len(patches.sharks), patches.sharks.max()) == (
        row.fish_patches, row.fish_patch_max, row.shark_clusters, row.shark_cluster_max)
    assert list(patches.fish) == sorted(patches.fish, reverse=True)
    assert patches.fish.sum() == world.count().fish and patches.sharks.sum() == world.count().sharks
    assert patches.fish_beside_sharks == pytest.approx(row.fish_beside_sharks, abs=5e-7)
    correlation = world.correlation(12)
    assert list(correlation.distance) == list(range(1, 13))
    np.testing.assert_allclose(correlation.fish, [row[f"fish_corr_{r}"] for r in range(1, 13)], atol=5e-7)
    np.testing.assert_allclose(correlation.sharks, [row[f"sharks_corr_{r}"] for r in range(1, 13)], atol=5e-7)
    assert correlation.fish_length == row.fish_corr_length


@pytest.mark.parametrize("width, height, bound", [
    (100, 100, 10),  # the default bound
    (10, 10, 5),     # oceans too small for it: half the shorter side, as the sweep's rows stop there
    (7, 13, 3),
    (40, 3, 1),
    (1, 50, 0),      # no ring fits: nothing measured, nothing refused
])
def test_a_worlds_correlation_without_a_bound_stops_where_a_sweeps_does(width, height, bound):
    parameters = dict(width=width, height=height, fish_pop=width * height // 4, shark_pop=width * height // 20 + 1)
    _, spatial = planet_pelik.sweep(seed=5, generations=12, every=12, spatial=True, **parameters)
    row = spatial.iloc[-1]
    world = planet_pelik.World(seed=5, **parameters)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(12)
    correlation = world.correlation()
    assert list(correlation.distance) == list(range(1, bound + 1))
    for kind in ("fish", "sharks"):
        np.testing.assert_allclose(getattr(correlation, kind), [row[f"{kind}_corr_{r}"] for r in range(1, bound + 1)],
                                   atol=5e-7)
        length = row[f"{kind}_corr_length"]
        assert getattr(correlation, f"{kind}_length") == (None if pd.isna(length) else length)


def test_an_empty_worlds_patches_and_correlation_say_so():
    world = planet_pelik.World(seed=1)
    assert world.patches().fish_beside_sharks is None
    assert len(world.patches().fish) == 0
    empty = world.correlation(3)
    assert np.isnan(empty.fish).all() and empty.fish_length is None


@pytest.mark.parametrize("call, error, message", [
    (lambda: planet_pelik.sweep(generations=50, transient=50, summary=True), ValueError,
     "transient 50 leaves nothing of the run to measure: it must be shorter than generations 50"),
    (lambda: planet_pelik.sweep(transient=-2), ValueError, "transient must lie in 0..2147483647, got -2"),
    (lambda: planet_pelik.sweep(max_distance=51, spatial=True), ValueError,
     "max_distance 51 lies beyond half the ocean (100 x 100): at most 50"),
    (lambda: planet_pelik.sweep(max_distance=0), ValueError, "max_distance must lie in 1..2147483647, got 0"),
    (lambda: planet_pelik.sweep(spatial=1), TypeError,  # type: ignore[call-overload]
     "spatial must be True or False, not int"),
    (lambda: planet_pelik.sweep(spatial=True, path="rows.csv"), TypeError,  # type: ignore[call-overload]
     "spatial=True returns the spatial measures beside the rows; leave out path="),
    (lambda: planet_pelik.World().correlation(51), ValueError,
     "max_distance 51 lies beyond half the ocean (100 x 100): at most 50"),
    (lambda: planet_pelik.World().correlation(0), ValueError, "max_distance must lie in 1..2147483647, got 0"),
    (lambda: planet_pelik.World(width=10, height=10).correlation(6), ValueError,
     "max_distance 6 lies beyond half the ocean (10 x 10): at most 5"),
    (lambda: planet_pelik.spectrum([1.0, np.nan, 2.0]), ValueError, "series holds a value that is not finite"),
    (lambda: planet_pelik.spectrum([[1, 2], [3, 4]]), TypeError,
     "series must be a one-dimensional sequence of numbers"),
    (lambda: planet_pelik.point_curves(pd.DataFrame({"run": [0]})), ValueError,
     "point_curves() needs runs= for a frame that sweep() did not make"),
])
def test_bad_measures_are_refused_naming_what_is_wrong(call, error, message):
    with raises_exactly(error, message):
        call()
