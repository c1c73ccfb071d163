"""The finite-size study in examples/: its points at the default densities, its extinctions against those of
every generation, its intervals, its figures' markers where its numbers put them, and the whole run small."""

import sys

import matplotlib.colors
import matplotlib.image
import numpy as np
import pandas as pd
import pytest
from scipy import ndimage, stats

import planet_pelik
from conftest import EXAMPLES, load_example

EXAMPLE = EXAMPLES / "finite_size_study.py"


@pytest.fixture(scope="module")
def study():
    return load_example("finite_size_study")


def pixels_of(path) -> np.ndarray:
    return matplotlib.image.imread(path)[:, :, :3] * 255


def near(pixels: np.ndarray, colour: str) -> np.ndarray:
    """Where the picture is within a few levels of the colour."""
    rgb = np.array(matplotlib.colors.to_rgb(colour)) * 255
    return np.abs(pixels - rgb).max(axis=-1) <= 8


def markers(path, colour: str) -> int:
    """How many markers of the colour the saved figure shows: blobs holding a 5 x 5 square of it, which an
    error bar's line or cap does not."""
    drawn = near(pixels_of(path), colour)
    squares = np.lib.stride_tricks.sliding_window_view(drawn, (5, 5)).all(axis=(2, 3))
    return int(ndimage.label(squares)[1])


def colour_at(path, ax, x: float, y: float, colour: str) -> bool:
    """Whether the saved figure holds the colour at the data point (x, y) of the axes, or a pixel away."""
    pixels = pixels_of(path)
    column, row_up = ax.transData.transform((x, y))
    row = pixels.shape[0] - row_up
    around = pixels[int(row) - 1:int(row) + 2, int(column) - 1:int(column) + 2]
    return bool(near(around, colour).any())


def axes_titled(figure) -> dict:
    return {ax.get_title(loc="left"): ax for ax in figure.axes}


@pytest.mark.parametrize("side, fish, sharks", [
    (100, 150, 90),    # the default ocean holds the default fills
    (10, 2, 1),        # 1.5 fish round up, 0.9 sharks to one
    (20, 6, 4),        # 3.6 sharks
    (50, 38, 23),      # 37.5 and 22.5, each rounded up
    (320, 1536, 922),  # 921.6 sharks
    (3, 1, 1),         # at least one of each, on an ocean too small for the density
])
def test_each_side_is_filled_at_the_default_densities(study, side, fish, sharks):
    point = study.design([side]).iloc[0]
    assert (point["width"], point["height"], point["fish_pop"], point["shark_pop"]) == (side, side, fish, sharks)


def test_the_densities_are_the_programs_defaults(study):
    default = planet_pelik.World(seed=0)
    cells = default.width * default.height
    assert study.FISH_PER_CELL == (default.fish_pop, cells)
    assert study.SHARKS_PER_CELL == (default.shark_pop, cells)


def test_the_extinctions_are_those_of_every_generation(study):
    """The study records only each run's last generation and stops it once the sharks die out: its point
    summary must find the generations a sweep recording every generation, never stopped, finds."""
    points = study.design([10, 20])
    found, per_run = study.measured(points, runs=12, generations=120, transient=60)
    every = planet_pelik.point_summary(planet_pelik.sweep(seed=1, runs=12, generations=120, points=points))
    columns = ["width", "runs", "sharks_extinct_share", "sharks_extinct_low", "sharks_extinct_high",
               "sharks_extinct_q1", "sharks_extinct_median", "sharks_extinct_q3"]
    pd.testing.assert_frame_equal(found[columns], every[columns])
    assert found["sharks_extinct_share"].gt(0).all(), "a fixture where no sharks die out shows nothing"
    _, summary = planet_pelik.sweep(seed=1, runs=12, generations=120, points=points, summary=True)
    assert per_run["sharks_extinct"].astype("Float64").equals(summary["sharks_extinct"].astype("Float64"))


def test_the_intervals_are_students_over_the_runs_that_kept_their_sharks(study):
    nan = np.nan
    per_run = pd.DataFrame({
        "width": [10, 10, 10, 10, 20, 20, 40],
        "sharks_extinct": pd.array([None, None, None, 7, None, 3, 5], dtype="Int64"),
        "fish_cv": [0.1, 0.2, 0.3, 9.0, 0.4, 9.0, 9.0],
        "sharks_cv": [0.5, nan, 0.7, 9.0, 0.2, 9.0, 9.0],
        "fish_corr_length": [3.0, 4.0, 5.0, 9.0, 6.0, 9.0, 9.0],
        "sharks_corr_length": [nan, nan, 2.0, 9.0, nan, 9.0, 9.0],
    })
    table = study.with_intervals(per_run)
    # Side 10: three runs kept their sharks; mean 0.2, sd 0.1, t(0.975, 2).
    assert table.loc[10, ("sharks lived", "runs")] == 3
    assert table.loc[10, ("fish_cv", "mean")] == pytest.approx(0.2)
    assert table.loc[10, ("fish_cv", "half")] == pytest.approx(stats.t.ppf(0.975, 2) * 0.1 / np.sqrt(3))
    # A run without a value is left out, one value has no interval, none has no mean.
    assert table.loc[10, ("sharks_cv", "runs")] == 2 and table.loc[10, ("sharks_cv", "mean")] == pytest.approx(0.6)
    assert np.isnan(table.loc[10, ("sharks_corr_length", "half")])
    assert table.loc[20, ("sharks_corr_length", "runs")] == 0
    # A side whose every run lost its sharks keeps its row, empty.
    assert table.loc[40, ("sharks lived", "runs")] == 0 and np.isnan(table.loc[40, ("fish_cv", "mean")])
    assert list(table.index) == [10, 20, 40]


def test_the_extinction_figure_puts_each_share_and_median_where_it_lies(study, tmp_path):
    nan = np.nan
    found = pd.DataFrame({"width": [10, 40, 160], "runs": [10, 10, 10], "sharks_extinct_share": [0.9, 0.3, 0.0],
                          "sharks_extinct_low": [0.7, 0.1, 0.0], "sharks_extinct_high": [0.97, 0.5, 0.1],
                          "sharks_extinct_q1": [4.0, 20.0, nan], "sharks_extinct_median": [6.0, 30.0, nan],
                          "sharks_extinct_q3": [9.0, 35.0, nan]})
    path = tmp_path / "extinction.png"
    axes = axes_titled(study.draw_extinction(found, str(path), runs=10, generations=100))
    share = axes["the sharks died out, 95 % Wilson interval"]
    when = axes["when they died out: median and quartiles"]
    colour = planet_pelik._core.PLOT_COLORS[0]
    for side, value in zip(found["width"], found["sharks_extinct_share"]):
        assert colour_at(path, share, side, value, colour), (side, value)
    # Nothing drawn where no share lies, between the points' heights.
    assert not colour_at(path, share, 10, 0.45, colour)
    # Sides in equal ratios lie equally far apart: the axis is logarithmic.
    for ax in (share, when):
        left, middle, right = (ax.transData.transform((side, 0))[0] for side in found["width"])
        assert middle - left == pytest.approx(right - middle, abs=1)
    # Under each side, the runs the shares and medians come from.
    assert [label.get_text() for label in when.get_xticklabels()] == ["10\n(9)", "40\n(3)", "160\n(0)"]
    for side, median in ((10, 6.0), (40, 30.0)):
        assert colour_at(path, when, side, median, study.SHARKS), (side, median)
    assert not colour_at(path, when, 160, 6.0, study.SHARKS)


def test_the_measures_figure_puts_each_mean_where_it_lies(study, tmp_path):
    columns: dict[tuple[str, str], list[float]] = {("sharks lived", "runs"): [5, 8]}
    values = {"fish_cv": [0.05, 0.3], "sharks_cv": [0.2, 0.1], "fish_corr_length": [2.0, 12.0],
              "sharks_corr_length": [4.0, 3.0]}
    for name, means in values.items():
        columns.update({(name, "mean"): means, (name, "half"): [0.01, 0.01], (name, "runs"): [5, 8]})
    table = pd.DataFrame(columns, index=pd.Index([20, 80], name="width"))
    path = tmp_path / "measures.png"
    axes = axes_titled(study.draw_measures(table, str(path), runs=10, generations=400, transient=200))
    amplitude = axes["oscillation amplitude after generation 200"]
    length = axes["correlation length at generation 400"]
    for ax, names in ((amplitude, ("fish_cv", "sharks_cv")), (length, ("fish_corr_length", "sharks_corr_length"))):
        for name, colour in zip(names, (study.FISH, study.SHARKS)):
            for side, mean in zip(table.index, values[name]):
                assert colour_at(path, ax, side, mean, colour), (name, side)
    # The runs behind each side are named under it.
    assert [label.get_text() for label in length.get_xticklabels()] == ["20\n(5)", "80\n(8)"]


def test_the_study_runs_small_and_draws_both_figures(study, tmp_path, monkeypatch, capsys):
    prefix = tmp_path / "finite-size"
    monkeypatch.setattr(sys, "argv", [str(EXAMPLE), str(prefix), "--sides", "10,20,40", "--runs", "6",
                                      "--generations", "200"])
    study.main()
    printed = capsys.readouterr().out
    assert "sharks_extinct_median" in printed and "fish_corr_length" in printed
    for side in ("10", "20", "40"):
        assert sum(line.split()[:1] == [side] for line in printed.splitlines()) == 2, side
    # A share for each side; each kind's means in both panels (where two coincide, one shows).
    assert markers(tmp_path / "finite-size-extinction.png", planet_pelik._core.PLOT_COLORS[0]) == 3
    for colour in (study.FISH, study.SHARKS):
        assert markers(tmp_path / "finite-size-measures.png", colour) >= 3
