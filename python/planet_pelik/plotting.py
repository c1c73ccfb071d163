"""Pictures with matplotlib, which only this module needs: the ocean as the
window paints it, an animation of it over the generations, the population
curves and the phase plot as the runner's --svg and --phase-svg draw them,
and pictures of findings: an outcome against a design's parameters
(``plot_outcomes``), a periodogram (``plot_spectrum``) and the pair
correlations (``plot_correlation``)."""

import copy
import operator
from typing import Any

import matplotlib.pyplot as plt
import numpy as np
import pandas as pd
from matplotlib.animation import FuncAnimation

from planet_pelik import _core
from planet_pelik._measure_plots import plot_correlation, plot_outcomes, plot_spectrum
from planet_pelik._measures import point_curves

__all__ = ["KINDS", "animate", "draw_ocean", "plot_correlation", "plot_outcomes", "plot_phase", "plot_populations",
           "plot_spectrum"]

KINDS = ("fish", "sharks")
_PICTURE_SIDE = 300  # pixels, as World.picture() makes it
_DPI = 100
_TITLE_INCHES = 0.35
_FRAMES_PER_SECOND = 10


def _color(kind: str) -> str:
    red, green, blue = _core.palette()[kind]
    return f"#{red:02x}{green:02x}{blue:02x}"


def draw_ocean(world: _core.World, ax: Any = None) -> Any:
    """The world's picture, x across and y down, titled with its generation; returns the image."""
    ax = plt.gca() if ax is None else ax
    image = ax.imshow(world.picture(), interpolation="nearest")
    ax.set_title(f"generation {world.iterations}")
    ax.set_axis_off()
    return image


def animate(world: _core.World, generations: int, every: int = 1) -> FuncAnimation:
    """The ocean over the next generations of a copy of the world, one frame per recorded generation.

    Parameters
    ----------
    world : planet_pelik.World
        The ocean to start from. It is copied (``copy.deepcopy``): the
        caller's world stays at its generation.
    generations : int
        How many generations the copy steps, 0 or more.
    every : int, optional
        Record every ``every``-th generation, 1 or more; 1 records them all.

    Returns
    -------
    matplotlib.animation.FuncAnimation
        On a figure of its own, each frame ``World.picture()`` of its
        generation pixel for pixel (``interpolation="nearest"``, no axes,
        300 x 300 pixels at the figure's 100 dpi),
        titled with the world's generation. The frames are the world as
        given, then the world after each ``every`` generations, and after the
        last generation when ``every`` does not divide ``generations`` (as
        ``run()`` records them): ``1 + ceil(generations / every)`` frames.
        Ten frames a second. ``anim.save("ocean.gif", writer="pillow")``
        writes a GIF, and ``IPython.display.HTML(anim.to_jshtml())`` shows
        it in a notebook. Its figure is closed, so that a notebook does not
        show it again as a still: ``pyplot.show()`` does not show it.

    Raises
    ------
    TypeError
        If ``world`` is not a ``planet_pelik.World``, or ``generations`` or
        ``every`` is not an integer.
    ValueError
        If ``generations`` is negative or ``every`` is less than 1.

    Notes
    -----
    Every picture is made before this returns, the steps running in C++,
    so that showing a frame only swaps the image's pixels; each picture
    holds 270 kB.
    """
    if not isinstance(world, _core.World):
        raise TypeError(f"world must be a planet_pelik.World, not {type(world).__name__}")
    steps = _count("generations", generations, 0)
    stride = _count("every", every, 1)
    ocean = copy.deepcopy(world)
    frames = [(ocean.iterations, ocean.picture())]
    for done in range(0, steps, stride):
        ocean.step(min(stride, steps - done))
        frames.append((ocean.iterations, ocean.picture()))
    # One pixel of the figure for each pixel of the picture at the figure's
    # own 100 dpi, which saving and to_jshtml() keep, with room for the title.
    size = _PICTURE_SIDE / _DPI
    figure = plt.figure(figsize=(size, size + _TITLE_INCHES), dpi=_DPI)
    ax = figure.add_axes((0.0, 0.0, 1.0, size / (size + _TITLE_INCHES)))
    image = draw_ocean(ocean, ax)

    def show(index: int) -> list[Any]:
        generation, picture = frames[index]
        image.set_data(picture)
        ax.set_title(f"generation {generation}")
        return [image]

    show(0)
    # The figure belongs to the animation alone: closed here, pyplot neither
    # shows it again as a still nor keeps it after the animation goes.
    plt.close(figure)
    return FuncAnimation(figure, show, frames=len(frames), interval=1000 // _FRAMES_PER_SECOND, blit=False)


def _count(name: str, value: Any, least: int) -> int:
    """An integer argument, bools refused, at least ``least``."""
    if isinstance(value, (bool, np.bool_)) or not hasattr(type(value), "__index__"):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    number = operator.index(value)
    if number < least:
        raise ValueError(f"{name} must be at least {least}, got {number}")
    return number


def plot_populations(frame: pd.DataFrame, ax: Any = None) -> Any:
    """Fish and sharks against generations, from the rows of run() or sweep(), as the runner's --svg draws them.

    Fish and sharks get panels of their own side by side, over the same
    generations, each with its own count axis. Each point is drawn in its own
    colour (``planet_pelik._core.PLOT_COLORS``, the runner's): the mean of its
    runs bold, over a band between the quartiles of its runs. Where
    ``stop_when`` ended some runs of a point, the mean of the others goes on
    dashed, and the legend says how many stopped. The last swept parameter
    takes the colours; each combination of the others takes a row of panels
    of its own. The legend stands to the right of the panels.

    Parameters
    ----------
    frame : pandas.DataFrame
        The rows of ``run()`` or ``sweep()``.
    ax : matplotlib.axes.Axes, optional
        The area to draw in, split into the panels (it is removed); by default
        a new figure sized to the panels.

    Returns
    -------
    numpy.ndarray
        The panels' axes, one row per panel row, fish then sharks.
    """
    layout = _Layout(frame)
    figure, axes = _panels(ax, len(layout.rows), 2, (11.0, 1.2 + 2.8 * len(layout.rows)))
    for column, kind in enumerate(KINDS):
        for row, title in enumerate(layout.rows):
            panel = axes[row, column]
            panel.set_title(f"{kind}, {title}" if title else kind, loc="left", fontweight="bold",
                            fontsize="medium")
            panel.set_xlabel("generation")
            for point in layout.points_of_row(row):
                _plot_point(panel, point, layout.color(point), kind)
            panel.set_ylim(bottom=0)
    _finish(figure, frame, axes[0, -1], layout, _key(layout, band=True))
    return axes


def plot_phase(frame: pd.DataFrame, ax: Any = None) -> Any:
    """Sharks against fish, from the rows of run() or sweep(), as the runner's --phase-svg draws them.

    Each point's mean over its runs goes round in its colour, dashed where
    ``stop_when`` had ended some of its runs, from a dot at its first
    generation; one panel for each row of panels of ``plot_populations``.
    Takes ``ax`` as it does and returns the array of axes, one per row.
    """
    layout = _Layout(frame)
    figure, axes = _panels(ax, len(layout.rows), 1, (7.5, 1.0 + 4.2 * len(layout.rows)))
    for row, title in enumerate(layout.rows):
        panel = axes[row, 0]
        panel.set_title(f"sharks against fish, {title}" if title else "sharks against fish", loc="left",
                        fontweight="bold", fontsize="medium")
        panel.set_xlabel("fish")
        panel.set_ylabel("sharks")
        for point in layout.points_of_row(row):
            color = layout.color(point)
            all_going = int((point.steps["going"] == point.runs).sum())
            fish, sharks = point.steps[("fish", "mean")], point.steps[("sharks", "mean")]
            _plot_going(panel, fish, sharks, all_going, color)
            panel.plot(fish.iloc[:1], sharks.iloc[:1], "o", color=color, markersize=5)
        panel.set_xlim(left=0)
        panel.set_ylim(bottom=0)
    dot = plt.Line2D([], [], marker="o", linestyle="none", color=_KEY_COLOR, label="dot: the first generation")
    _finish(figure, frame, axes[0, -1], layout, _key(layout, band=False, dot=dot))
    return axes[:, 0]


_MEAN_WIDTH = 2.5  # as the runner's plot draws a mean, in pixels at 72 dpi
_BAND_ALPHA = 0.2
_DASHES = (0, (2.8, 2.0))  # in line widths: 7 and 5 pixels, as the runner's
_KEY_COLOR = "#555555"


class _Point:
    """One point of a sweep: its statistics over its runs at each generation of its longest run, as the
    core computes them for the runner's plot and --point-curves (planet_pelik.point_curves)."""

    def __init__(self, number: int, entry: str, rows: pd.DataFrame, end_generation: int):
        self.number = number
        last = rows.groupby("run", sort=False)["generation"].max()
        self.runs = len(last)
        self.stopped_early = int((last < end_generation).sum())
        # The point's runs numbered 0.. so that the core takes them as one point.
        numbered = rows.assign(run=pd.factorize(rows["run"])[0])
        curve = point_curves(numbered, runs=self.runs).set_index("generation")
        self.steps = pd.concat({kind: curve[[f"{kind}_mean", f"{kind}_q1", f"{kind}_q3"]].set_axis(
            ["mean", "lower", "upper"], axis=1) for kind in KINDS}, axis=1)
        self.steps["going"] = curve["going"]
        self.entry = entry + self._stop_note()

    def _stop_note(self) -> str:
        if not self.stopped_early:
            return ""
        if self.runs == 1:
            return f", stopped early at generation {self.steps.index[-1]}"
        return f" ({self.stopped_early} of {self.runs} runs stopped early)"


class _Layout:
    """As the runner lays a plot out: the last swept parameter takes the colours, every combination of
    the others a row of panels; points in the order of their runs."""

    def __init__(self, frame: pd.DataFrame):
        parameters = _core.parameter_names()
        swept = [name for name in parameters if frame[name].nunique() > 1]
        coloured, by_row = swept[-1:], swept[:-1]
        generations = frame.attrs.get("generations")
        first = int(frame["generation"].min())
        end = first + generations if generations is not None else int(frame["generation"].max())
        self.runs_per_point = int(frame.groupby(parameters, sort=False)["run"].nunique().max())
        self.colours = int(frame[coloured[0]].nunique()) if coloured else 1
        self.rows: list[str] = []
        self.row_of: list[int] = []
        self.points: list[_Point] = []
        for number, (values, rows) in enumerate(frame.groupby(parameters, sort=False)):
            named = dict(zip(parameters, values))
            row = _describe(named, by_row)
            if row not in self.rows:
                self.rows.append(row)
            self.row_of.append(self.rows.index(row))
            entry = _describe(named, coloured) or (
                "the run" if self.runs_per_point == 1 else f"mean of {self.runs_per_point} runs")
            self.points.append(_Point(number, entry, rows, end))

    def points_of_row(self, row: int) -> list[_Point]:
        return [point for point in self.points if self.row_of[point.number] == row]

    def color(self, point: _Point) -> str:
        return _core.PLOT_COLORS[point.number % self.colours % len(_core.PLOT_COLORS)]


def _describe(values: dict[str, Any], names: list[str]) -> str:
    """"fish_gestation 3, shark_pop 50": the values of the named parameters."""
    return ", ".join(f"{name} {values[name]}" for name in names)


def _panels(ax: Any, rows: int, columns: int, size: tuple[float, float]) -> tuple[Any, Any]:
    """The figure and a rows x columns array of axes sharing each column's scales: in the area of ``ax``,
    which goes, or on a new figure of the given size."""
    if ax is None:
        # The constrained layout makes room for the titles, the axis names
        # and the legend outside the panels.
        figure = plt.figure(figsize=size, layout="constrained")
        grid = figure.add_gridspec(rows, columns)
    else:
        figure = ax.figure
        grid = ax.get_subplotspec().subgridspec(rows, columns, wspace=0.3, hspace=0.6)
        ax.remove()
    axes = grid.subplots(sharex="col", sharey="col", squeeze=False)
    for panel in axes.flat:
        panel.xaxis.set_tick_params(labelbottom=True)
    return figure, axes


def _plot_going(panel: Any, x: pd.Series, y: pd.Series, all_going: int, color: str) -> None:
    """Solid over the first ``all_going`` steps, where all the point's runs were going, then dashed from
    the last of those on, so that the two meet."""
    if all_going > 0:
        panel.plot(x.iloc[:all_going], y.iloc[:all_going], color=color, linewidth=_MEAN_WIDTH,
                   solid_joinstyle="round", solid_capstyle="round")
    if all_going < len(x):
        start = max(all_going - 1, 0)
        panel.plot(x.iloc[start:], y.iloc[start:], color=color, linewidth=_MEAN_WIDTH, linestyle=_DASHES)


def _plot_point(panel: Any, point: _Point, color: str, kind: str) -> None:
    steps = point.steps
    if point.runs > 1:
        panel.fill_between(steps.index, steps[(kind, "lower")], steps[(kind, "upper")], color=color,
                           alpha=_BAND_ALPHA, linewidth=0)
    all_going = int((steps["going"] == point.runs).sum())
    _plot_going(panel, pd.Series(steps.index, index=steps.index), steps[(kind, "mean")], all_going, color)


def _key(layout: _Layout, band: bool, dot: Any = None) -> list[Any]:
    """What the line, the band, the dot and the dashes mean: the line and the band for several runs a point,
    the dashes only when a run stopped early."""
    from matplotlib.patches import Patch
    key: list[Any] = []
    if layout.runs_per_point > 1:
        key.append(plt.Line2D([], [], color=_KEY_COLOR, linewidth=_MEAN_WIDTH,
                              label=f"line: mean of the point's {layout.runs_per_point} runs"))
        if band:
            key.append(Patch(color=_KEY_COLOR, alpha=_BAND_ALPHA, label="shaded: between the quartiles of its runs"))
    if dot is not None:
        key.append(dot)
    if any((point.steps["going"] < point.runs).any() for point in layout.points):
        key.append(plt.Line2D([], [], color=_KEY_COLOR, linewidth=_MEAN_WIDTH, linestyle=_DASHES,
                              label="dashed: mean of the runs still going"))
    return key


def _finish(figure: Any, frame: pd.DataFrame, top_right: Any, layout: _Layout, key: list[Any]) -> None:
    """The title over the figure and the legend to the right of the top right panel, outside every panel:
    each point under its row's heading, then the key."""
    handles: list[Any] = []
    named = 0  # the first MAX_LEGEND_POINTS points are named, the rest counted
    for row, title in enumerate(layout.rows):
        points = layout.points_of_row(row)[:max(0, _core.MAX_LEGEND_POINTS - named)]
        if not points:
            break
        if len(layout.rows) > 1:
            handles.append(plt.Line2D([], [], linestyle="none", label=title))
        handles += [plt.Line2D([], [], color=layout.color(point), linewidth=_MEAN_WIDTH, label=point.entry)
                    for point in points]
        named += len(points)
    if (more := len(layout.points) - named) > 0:
        handles.append(plt.Line2D([], [], linestyle="none",
                                  label=f"and {more} more point" + ("s" if more > 1 else "")))
    legend = top_right.legend(handles=handles + key, loc="upper left", bbox_to_anchor=(1.04, 1.0),
                              borderaxespad=0.0, frameon=False, handlelength=2.4)
    headings = set(layout.rows) if len(layout.rows) > 1 else set()
    for text in legend.get_texts():
        if text.get_text() in headings:
            text.set_fontweight("bold")
    heading, parameters = frame.attrs.get("title", ("Fish and sharks", ""))
    figure.suptitle(f"{heading}\n{parameters}" if parameters else heading, fontsize="medium")
