"""The plotting helper: the ocean as the window paints it, its animation as a
GIF shows it, and the curves as the runner's plot draws them. matplotlib
stays optional for the module."""

import subprocess
import sys

import numpy as np
import pytest

import planet_pelik

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

from planet_pelik import plotting  # noqa: E402
from conftest import raises_exactly  # noqa: E402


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


def started_world():
    world = planet_pelik.World(seed=11, fish_gestation=4, shark_pop=300)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(1)
    return world


def nearest_kinds(pixels):
    """Each pixel's nearest palette colour, by its name."""
    names = list(planet_pelik.palette())
    colours = np.array([planet_pelik.palette()[name] for name in names], dtype=np.int64)
    distances = ((pixels[..., np.newaxis, :].astype(np.int64) - colours) ** 2).sum(axis=-1)
    return np.array(names)[distances.argmin(axis=-1)], distances.min(axis=-1)


def ocean_of_frame(frame):
    """The kind each pixel of the ocean drawn in a rendered frame shows, [row, column],
    and the pixels above it, where the title is.

    The ocean is the one large region of palette colours; its rows and
    columns are those holding many of them, which the title's thin strokes
    never do."""
    pixels = np.asarray(frame.convert("RGB"))
    kinds, distances = nearest_kinds(pixels)
    close = distances < 30 ** 2
    rows = np.flatnonzero(close.sum(axis=1) > 100)
    columns = np.flatnonzero(close.sum(axis=0) > 100)
    top, left = rows[0], columns[0]
    assert (len(rows), len(columns)) == (rows[-1] + 1 - top, columns[-1] + 1 - left) == (300, 300), \
        "the picture is drawn pixel for pixel"
    assert close[top:top + 300, left:left + 300].all()
    return kinds[top:top + 300, left:left + 300], pixels[:top]


@pytest.mark.parametrize("generations, every, recorded", [
    (6, 2, [0, 2, 4, 6]),
    (7, 3, [0, 3, 6, 7]),  # the last generation recorded though 3 does not divide 7
    (0, 5, [0]),
])
def test_an_animation_saved_as_gif_shows_each_recorded_generation(tmp_path, generations, every, recorded):
    world = started_world()
    before = world.state_text()
    path = tmp_path / "ocean.gif"
    plotting.animate(world, generations, every).save(path, writer="pillow")
    assert world.state_text() == before, "the caller's world is left as it was"

    from PIL import Image, ImageSequence
    with Image.open(path) as gif:
        frames, titles = zip(*(ocean_of_frame(frame) for frame in ImageSequence.Iterator(gif)))
    assert len(frames) == len(recorded)
    # Each frame's title names its own generation, so no two look alike.
    assert len({title.tobytes() for title in titles}) == len(recorded)
    reference = started_world()
    for frame, generation in zip(frames, recorded):
        reference.step(generation - (reference.iterations - 1))
        expected, _ = nearest_kinds(reference.picture())
        assert set(np.unique(expected)) == {"water", "fish", "sharks"}
        mismatched = np.argwhere(frame != expected)
        assert len(mismatched) == 0, f"generation {generation}: pixels {mismatched[:5].tolist()} differ"


def test_an_animation_shows_inline_as_html():
    html = plotting.animate(started_world(), 2).to_jshtml()
    assert html.count("data:image/png;base64") == 3


@pytest.mark.parametrize("world, generations, every, error, message", [
    (None, 6, 1, TypeError, "world must be a planet_pelik.World, not NoneType"),
    ("world", 6, 1, TypeError, "world must be a planet_pelik.World, not str"),
    (started_world, 2.0, 1, TypeError, "generations must be an integer, not float"),
    (started_world, 6, True, TypeError, "every must be an integer, not bool"),
    (started_world, -1, 1, ValueError, "generations must be at least 0, got -1"),
    (started_world, 6, 0, ValueError, "every must be at least 1, got 0"),
])
def test_animate_refuses_what_it_cannot_show(world, generations, every, error, message):
    given = world() if callable(world) else world
    with raises_exactly(error, message):
        plotting.animate(given, generations, every)
