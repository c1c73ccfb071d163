"""The study of the measures in examples/: run small end to end, its table printed and its two figures
drawn, each read back as pixels."""

import sys

import matplotlib.colors
import matplotlib.image
import numpy as np
import pandas as pd

from conftest import EXAMPLES, load_example

EXAMPLE = EXAMPLES / "measures_study.py"


def share_of(path, colour: str) -> float:
    """The share of the figure's pixels within a few levels of the colour."""
    pixels = matplotlib.image.imread(path)[:, :, :3] * 255
    rgb = np.array(matplotlib.colors.to_rgb(colour)) * 255
    return float((np.abs(pixels - rgb).max(axis=-1) <= 8).mean())


def test_the_study_prints_its_intervals_and_draws_both_figures(tmp_path, monkeypatch, capsys):
    study = load_example("measures_study")
    prefix = tmp_path / "study"
    monkeypatch.setattr(sys, "argv", [str(EXAMPLE), str(prefix), "--runs", "3", "--generations", "160",
                                      "--values", "2,8"])
    study.main()
    printed = capsys.readouterr().out
    for name, _, _ in study.MEASURES:
        assert f"{name}_half" in printed
    for value in ("2", "8"):
        assert any(line.split()[:1] == [value] for line in printed.splitlines())
    measures = tmp_path / "study-measures.png"
    spectrum = tmp_path / "study-spectrum.png"
    # Each kind's curve in its colour: the fish's and the sharks'.
    assert share_of(measures, study.FISH) > 1e-3 and share_of(measures, study.SHARKS) > 1e-3
    # The periodogram in the plots' first colour, the correlations in the ocean's.
    import planet_pelik
    assert share_of(spectrum, planet_pelik._core.PLOT_COLORS[0]) > 1e-3
    assert share_of(spectrum, "#%02x%02x%02x" % planet_pelik.palette()["fish"]) > 1e-3


def test_the_intervals_are_students_over_the_runs():
    study = load_example("measures_study")
    runs = pd.DataFrame({study.PARAMETER: [2, 2, 2, 5], "fish_cv": [0.1, 0.2, 0.3, 0.4],
                         "sharks_cv": [0.5, np.nan, 0.7, 0.1], "fish_corr_length": [3.0, 4.0, 5.0, 6.0],
                         "sharks_corr_length": [np.nan, np.nan, 2.0, 2.0]})
    table = study.with_intervals(runs)
    # Three runs: mean 0.2, sd 0.1, t(0.975, 2) = 4.302653.
    assert abs(table.loc[2, "fish_cv"] - 0.2) < 1e-12
    assert abs(table.loc[2, "fish_cv_half"] - 4.302653 * 0.1 / np.sqrt(3)) < 1e-6
    # Runs without a value are left out; one run has no interval.
    assert table.loc[2, "sharks_cv_runs"] == 2 and abs(table.loc[2, "sharks_cv"] - 0.6) < 1e-12
    assert np.isnan(table.loc[2, "sharks_corr_length_half"]) and np.isnan(table.loc[5, "fish_cv_half"])
