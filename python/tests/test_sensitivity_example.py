"""The sensitivity-analysis example: its PRCC on data whose answer is known, and the script run end to end."""

import importlib.util
import pathlib
import sys

import matplotlib.image
import numpy as np
import pandas as pd
import pytest

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "sensitivity_analysis.py"


@pytest.fixture(scope="module")
def example():
    spec = importlib.util.spec_from_file_location("sensitivity_analysis", EXAMPLE)
    assert spec is not None and spec.loader is not None
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_prcc_finds_the_inputs_that_drive_the_output(example):
    generator = np.random.default_rng(7)
    inputs = pd.DataFrame(generator.uniform(size=(400, 3)), columns=["up", "down", "idle"])
    # Monotone in the first two, though not linear; the third does nothing.
    output = pd.Series(np.exp(3 * inputs.up) - inputs.down ** 3 + 0.01 * generator.normal(size=400))
    table = example.prcc(inputs, output)
    assert table.loc["up", "prcc"] > 0.9
    assert table.loc["down", "prcc"] < -0.5
    assert abs(table.loc["idle", "prcc"]) < 0.15
    assert table.loc["up", "p_value"] < 1e-6


def test_the_example_prints_its_table_and_draws_its_bars(example, tmp_path, monkeypatch, capsys):
    figure = tmp_path / "sensitivity.png"
    monkeypatch.setattr(sys, "argv", [str(EXAMPLE), str(figure), "--points", "12", "--runs", "2",
                                      "--generations", "60"])
    example.main()
    printed = capsys.readouterr().out
    for name in example.BOUNDS:
        assert name in printed
    pixels = (matplotlib.image.imread(figure)[:, :, :3] * 255).round().astype(int)
    colours = {tuple(pixel) for pixel in pixels.reshape(-1, 3)}
    # Every bar is drawn in one of the two colours, positive or negative.
    assert {(0x44, 0x77, 0xaa), (0xcc, 0x66, 0x77)} & colours
