"""The sensitivity-analysis example: the PRCC it draws on data whose answer is known, and the script run end
to end, its figure read back as pixels."""

import sys

import matplotlib.image
import numpy as np
import pandas as pd

from planet_pelik import sensitivity
from conftest import EXAMPLES, load_example

EXAMPLE = EXAMPLES / "sensitivity_analysis.py"


def test_prcc_finds_the_inputs_that_drive_the_output():
    generator = np.random.default_rng(7)
    inputs = pd.DataFrame(generator.uniform(size=(400, 3)), columns=["up", "down", "idle"])
    # Monotone in the first two, though not linear; the third does nothing.
    output = pd.Series(np.exp(3 * inputs.up) - inputs.down ** 3 + 0.01 * generator.normal(size=400))
    table = sensitivity.prcc(inputs, output)
    assert table.loc["up", "prcc"] > 0.9
    assert table.loc["down", "prcc"] < -0.5
    assert abs(table.loc["idle", "prcc"]) < 0.15
    assert table.loc["idle", "low"] < 0 < table.loc["idle", "high"]
    assert table.loc["up", "p_value"] < 1e-6


def colours_of(path) -> set[tuple[int, ...]]:
    pixels = (matplotlib.image.imread(path)[:, :, :3] * 255).round().astype(int)
    return {tuple(int(value) for value in pixel) for pixel in pixels.reshape(-1, 3)}


def test_the_example_prints_its_tables_and_draws_its_bars_with_intervals(tmp_path, monkeypatch, capsys):
    example = load_example("sensitivity_analysis")
    figure = tmp_path / "sensitivity.png"
    monkeypatch.setattr(sys, "argv", [str(EXAMPLE), str(figure), "--points", "12", "--runs", "2",
                                      "--generations", "60", "--sobol", "4"])
    example.main()
    printed = capsys.readouterr().out
    for name in example.BOUNDS:
        assert name in printed
    assert "first_low" in printed and "total_high" in printed
    colours = colours_of(figure)
    # The bars in their colours, the intervals' whiskers in black.
    assert {(0x44, 0x77, 0xaa), (0x99, 0x99, 0x33)} <= colours
    assert (0, 0, 0) in colours
