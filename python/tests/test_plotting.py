"""The plotting helper: the ocean as the window paints it, and the curves as
the runner's plot draws them. matplotlib stays optional for the module."""

import subprocess
import sys

import numpy as np
import pytest

import planet_pelik

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

from planet_pelik import plotting  # noqa: E402


def test_importing_the_module_does_not_import_matplotlib():
    code = "import sys, planet_pelik; print('matplotlib' in sys.modules)"
    assert subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          check=True).stdout.strip() == "False"


def test_draw_ocean_shows_the_windows_picture():
    world = planet_pelik.World(seed=5)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(2)
    figure, ax = plt.subplots()
    image = plotting.draw_ocean(world, ax)
    assert np.array_equal(image.get_array(), world.picture())
    assert ax.get_title() == "generation 2"
    plt.close(figure)


def colors_of(lines):
    return {matplotlib.colors.to_hex(line.get_color()) for line in lines}


def test_a_sweep_is_drawn_faint_per_run_and_bold_per_point_mean():
    frame = planet_pelik.sweep(seed=4, runs=2, generations=30, every=3, stop_when="sharks_extinct",
                               fish_gestation=[2, 7], stomach_size=1, shark_pop=5)
    figure, ax = plt.subplots()
    plotting.plot_populations(frame, ax)
    faint = [line for line in ax.get_lines() if line.get_alpha() == 0.25]
    bold = [line for line in ax.get_lines() if line.get_alpha() is None]
    assert (len(faint), len(bold)) == (4 * 2, 2 * 2)
    fish, sharks = (matplotlib.colors.to_hex(np.array(planet_pelik.palette()[kind]) / 255) for kind in ("fish", "sharks"))
    assert colors_of(bold) == {fish, sharks}
    # The first point's mean sharks: the two runs averaged where both recorded,
    # the one run alone after the other stopped.
    runs = [frame[frame.run == run].set_index("generation")["sharks"] for run in (0, 1)]
    assert len(runs[0]) != len(runs[1])
    mean = bold[1]
    assert matplotlib.colors.to_hex(mean.get_color()) == sharks
    for generation, value in zip(mean.get_xdata(), mean.get_ydata()):
        recorded = [run[generation] for run in runs if generation in run.index]
        assert value == pytest.approx(sum(recorded) / len(recorded))
    labels = {text.get_text() for text in ax.texts}
    assert labels == {"fish_gestation 2", "fish_gestation 7"}
    assert ax.get_title().startswith("Planet Pelik: 4 runs from seed 4, 30 generations")
    plt.close(figure)


def test_a_single_run_is_drawn_bold_alone():
    figure, ax = plt.subplots()
    plotting.plot_populations(planet_pelik.run(seed=1, generations=10), ax)
    assert [line.get_linewidth() for line in ax.get_lines()] == [2, 2] and not ax.texts
    plt.close(figure)
