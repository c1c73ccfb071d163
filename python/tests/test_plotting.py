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
    return [matplotlib.colors.to_hex(line.get_color()) for line in lines]


def expected_means(frame, kind):
    """Each point's mean at each generation of its longest run, over the runs that recorded it, and how
    many did."""
    points = []
    for _, rows in frame.groupby(planet_pelik.parameter_names(), sort=False):
        last = rows.groupby("run")["generation"].max()
        generations = rows.loc[rows.run == last.idxmax(), "generation"]
        kept = rows[rows.generation.isin(generations)].groupby("generation")[kind]
        points.append((kept.mean(), kept.size(), last.size))
    return points


def stopping_sweep():
    """Sharks die out in some runs of each point, not in others."""
    return planet_pelik.sweep(seed=2, runs=6, generations=200, every=7, stop_when="sharks_extinct",
                              shark_pop=10, stomach_size=3, fish_gestation=[3, 8])


def test_a_sweep_draws_each_points_mean_in_its_own_colour_dashed_once_runs_stopped():
    frame = stopping_sweep()
    axes = plotting.plot_populations(frame)
    assert axes.shape == (1, 2)
    for panel, kind in zip(axes[0], plotting.KINDS):
        assert panel.get_title(loc="left") == kind
        lines = panel.get_lines()
        # Per point a solid part while all six runs went on, then a dashed one.
        assert [line.get_linestyle() for line in lines] == ["-", "--"] * 2
        assert colors_of(lines) == [planet_pelik._core.PLOT_COLORS[0]] * 2 + [planet_pelik._core.PLOT_COLORS[1]] * 2
        assert len(panel.collections) == 2, "a band between the quartiles for each point"
        for (solid, dashed), (means, going, runs) in zip([lines[:2], lines[2:]], expected_means(frame, kind)):
            x = np.concatenate([solid.get_xdata(), dashed.get_xdata()[1:]])
            y = np.concatenate([solid.get_ydata(), dashed.get_ydata()[1:]])
            assert list(x) == list(means.index)
            assert y == pytest.approx(means.to_numpy())
            assert solid.get_xdata()[-1] == going[going == runs].index[-1]
    legend = [text.get_text() for text in axes[0, 1].get_legend().get_texts()]
    stopped = [(frame[frame.fish_gestation == value].groupby("run")["generation"].max() < 200).sum()
               for value in (3, 8)]
    assert legend == [f"fish_gestation 3 ({stopped[0]} of 6 runs stopped early)",
                      f"fish_gestation 8 ({stopped[1]} of 6 runs stopped early)",
                      "line: mean of the point's 6 runs", "shaded: between the quartiles of its runs",
                      "dashed: mean of the runs still going"]
    assert axes[0, 0].figure.texts[0].get_text().startswith("Planet Pelik: 12 runs from seed 2, 200 generations")
    plt.close(axes[0, 0].figure)


def test_two_swept_parameters_take_a_row_of_panels_each_and_colours():
    frame = planet_pelik.sweep(seed=3, runs=2, generations=12, fish_gestation=[3, 6], shark_pop=[50, 100, 150])
    figure, ax = plt.subplots()
    axes = plotting.plot_populations(frame, ax)
    assert axes.shape == (2, 2)
    assert ax not in figure.axes, "the given area is split into the panels"
    for row, gestation in enumerate((3, 6)):
        for panel, kind in zip(axes[row], plotting.KINDS):
            assert panel.get_title(loc="left") == f"{kind}, fish_gestation {gestation}"
            assert colors_of(panel.get_lines()) == list(planet_pelik._core.PLOT_COLORS[:3])
    legend = [text.get_text() for text in axes[0, 1].get_legend().get_texts()]
    assert legend == ["fish_gestation 3", "shark_pop 50", "shark_pop 100", "shark_pop 150",
                      "fish_gestation 6", "shark_pop 50", "shark_pop 100", "shark_pop 150",
                      "line: mean of the point's 2 runs", "shaded: between the quartiles of its runs"]
    plt.close(figure)


def test_past_the_first_points_the_legend_counts_them():
    named = planet_pelik._core.MAX_LEGEND_POINTS
    frame = planet_pelik.sweep(seed=2, generations=3, points=[{"shark_pop": 10 + k} for k in range(named + 7)])
    axes = plotting.plot_populations(frame)
    legend = [text.get_text() for text in axes[0, 1].get_legend().get_texts()]
    assert legend[:named] == [f"shark_pop {10 + k}" for k in range(named)]
    assert legend[named:] == ["and 7 more points"]
    assert len(axes[0, 0].get_lines()) == named + 7, "every point keeps its curve"
    plt.close(axes[0, 0].figure)


def test_the_legend_stands_outside_the_panels_and_each_point_shows_its_colour():
    frame = planet_pelik.sweep(seed=1, runs=3, generations=150, every=2, fish_gestation=[3, 6],
                               shark_pop=[50, 100, 150, 200])
    axes = plotting.plot_populations(frame)
    figure = axes[0, 0].figure
    figure.canvas.draw()
    pixels = np.asarray(figure.canvas.buffer_rgba())[..., :3].astype(int)
    height = pixels.shape[0]
    legend = axes[0, 1].get_legend().get_window_extent()
    palette = np.array([matplotlib.colors.to_rgb(color) for color in planet_pelik._core.PLOT_COLORS]) * 255
    for panel in axes.flat:
        box = panel.get_window_extent()
        assert not box.overlaps(legend)
        # Rows of pixels count down from the top, display units up from the bottom.
        inside = pixels[int(height - box.y1) + 3:int(height - box.y0) - 3, int(box.x0) + 3:int(box.x1) - 3]
        text = (inside.max(axis=-1) < 90) & (np.ptp(inside, axis=-1) < 20)
        assert not text.any(), "no text over the curves"
        shown = [(np.abs(inside - color).max(axis=-1) <= 6).sum() for color in palette]
        assert [count > box.width / 2 for count in shown] == [True] * 4 + [False] * 5
    plt.close(figure)


def test_a_single_runs_sharks_have_a_scale_of_their_own():
    frame = planet_pelik.run(seed=9, generations=200)
    axes = plotting.plot_populations(frame)
    fish, sharks = axes[0]
    assert [line.get_linewidth() for line in fish.get_lines() + sharks.get_lines()] == [2.5, 2.5]
    assert sharks.get_ylim()[1] < frame.sharks.max() * 1.2 < frame.fish.max()
    assert [text.get_text() for text in sharks.get_legend().get_texts()] == ["the run"]
    assert not fish.collections, "one run has no spread"
    plt.close(fish.figure)


def test_the_phase_plot_draws_each_points_mean_sharks_against_its_mean_fish():
    frame = stopping_sweep()
    (panel,) = plotting.plot_phase(frame)
    lines = [line for line in panel.get_lines() if line.get_marker() != "o"]
    fish, sharks = expected_means(frame, "fish"), expected_means(frame, "sharks")
    for point in range(2):
        solid, dashed = lines[2 * point:2 * point + 2]
        assert np.concatenate([solid.get_xdata(), dashed.get_xdata()[1:]]) == pytest.approx(fish[point][0].to_numpy())
        assert np.concatenate([solid.get_ydata(), dashed.get_ydata()[1:]]) == pytest.approx(
            sharks[point][0].to_numpy())
    assert panel.get_xlabel() == "fish" and panel.get_ylabel() == "sharks"
    assert "dot: the first generation" in [text.get_text() for text in panel.get_legend().get_texts()]
    plt.close(panel.figure)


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


# Pictures of findings, checked in the pixels Agg draws: where a point,
# a bar or a cell lands on the canvas, and in what colour.

def rendered(figure):
    """The figure's pixels, rows from the top, and a function from data to pixel of an axes."""
    figure.canvas.draw()
    pixels = np.asarray(figure.canvas.buffer_rgba())[..., :3].astype(int)
    height = pixels.shape[0]

    def at(ax, x, y):
        column, row = ax.transData.transform((x, y))
        return int(round(height - row)), int(round(column))
    return pixels, at


def near(pixel, colour, tolerance=12):
    rgb = np.array(matplotlib.colors.to_rgb(colour)) * 255
    return np.abs(pixel - rgb).max() <= tolerance


def grid_summary():
    rows = planet_pelik.sweep(seed=2, runs=8, generations=200, stop_when="sharks_extinct",
                              shark_pop=[10, 40, 160], stomach_size=[2, 4, 8])
    return planet_pelik.point_summary(rows)


def test_an_outcome_against_each_parameter_with_its_wilson_intervals():
    summary = grid_summary()
    axes = plotting.plot_outcomes(summary, "sharks_extinct_share", heatmap=False)
    assert [ax.get_xlabel() for ax in axes] == ["shark_pop", "stomach_size"]
    pixels, at = rendered(axes[0].figure)
    colour = planet_pelik._core.PLOT_COLORS[0]
    for ax, name in zip(axes, ["shark_pop", "stomach_size"]):
        for _, point in summary.iterrows():
            row, column = at(ax, point[name], point["sharks_extinct_share"])
            assert near(pixels[row, column], colour), (name, point[name])
            # The interval's bar, in the same colour, from its low end to its high one.
            top, _ = at(ax, point[name], point["sharks_extinct_high"])
            bottom, _ = at(ax, point[name], point["sharks_extinct_low"])
            assert top < bottom - 5
            assert all(near(pixels[r, column], colour, 40) for r in range(top + 2, bottom - 1, 3))
    plt.close(axes[0].figure)


def test_a_two_parameter_grid_is_a_heat_map_in_its_colour_scale():
    summary = grid_summary()
    (ax,) = plotting.plot_outcomes(summary, "fish_mean")
    image = ax.get_images()[0]
    pixels, at = rendered(ax.figure)
    values = summary.pivot(index="stomach_size", columns="shark_pop", values="fish_mean")
    for row, stomach in enumerate(values.index):
        for column, sharks in enumerate(values.columns):
            # Off the written value, near the cell's corner.
            r, c = at(ax, column - 0.4, row - 0.4)
            expected = np.array(image.cmap(image.norm(values.loc[stomach, sharks]))[:3]) * 255
            assert np.abs(pixels[r, c] - expected).max() <= 3, (stomach, sharks)
    assert [t.get_text() for t in ax.get_xticklabels()] == ["10", "40", "160"]
    assert len(ax.texts) == 9
    plt.close(ax.figure)
    with raises_exactly(ValueError, "a heat map needs two parameters whose points form a full grid, each "
                                    "combination once"):
        plotting.plot_outcomes(summary.iloc[:-1], "fish_mean", heatmap=True)
    with raises_exactly(ValueError, "the point summary has no column 'fish'"):
        plotting.plot_outcomes(summary, "fish")


def test_the_spectrum_marks_its_dominant_period():
    t = np.arange(600)
    series = 500 + 40 * np.sin(2 * np.pi * t / 30) + 10 * np.sin(2 * np.pi * t / 8)
    ax = plotting.plot_spectrum(series)
    spectrum = planet_pelik.spectrum(series)
    peak = spectrum.loc[spectrum["power"].idxmax()]
    assert peak["period"] == pytest.approx(30)
    pixels, at = rendered(ax.figure)
    row, column = at(ax, peak["period"], peak["power"])
    assert near(pixels[row, column], planet_pelik._core.PLOT_COLORS[0])
    assert "period 30.0" in [text.get_text() for text in ax.texts]
    plt.close(ax.figure)


def test_the_correlation_of_each_kind_in_its_colour_with_its_length():
    world = planet_pelik.World(seed=3)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(300)
    correlation = world.correlation(20)
    ax = plotting.plot_correlation(correlation)
    pixels, at = rendered(ax.figure)
    for kind, values in (("fish", correlation.fish), ("sharks", correlation.sharks)):
        colour = "#%02x%02x%02x" % planet_pelik.palette()[kind]
        for r in (1, 5, 12):
            row, column = at(ax, r, values[r - 1])
            assert near(pixels[row, column], colour, 40), (kind, r)
    assert f"length {correlation.fish_length}" in [text.get_text() for text in ax.texts]
    plt.close(ax.figure)
