"""Pictures with matplotlib, which only this module needs: the ocean as the
window paints it, an animation of it over the generations, and the
population curves as the runner's --svg plot draws them (every run faint and
each point's mean bold when there are several runs, one run bold alone)."""

import copy
import operator
from typing import Any

import matplotlib.pyplot as plt
import numpy as np
import pandas as pd
from matplotlib.animation import FuncAnimation

from planet_pelik import _core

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
    """Fish and sharks against generations, from the rows of run() or sweep(); returns the axes."""
    ax = plt.gca() if ax is None else ax
    several = frame["run"].nunique() > 1
    for _, rows in frame.groupby("run", sort=False):
        for kind in KINDS:
            ax.plot(rows["generation"], rows[kind], color=_color(kind),
                    linewidth=1 if several else 2, alpha=0.25 if several else 1.0)
    if several:
        _plot_means(frame, ax)
    heading, parameters = frame.attrs.get("title", ("Fish and sharks", ""))
    ax.set_title(f"{heading}\n{parameters}" if parameters else heading, fontsize="medium")
    ax.set_xlabel("generation")
    ax.set_ylabel("count")
    ax.legend(handles=[plt.Line2D([], [], color=_color(kind), linewidth=2, label=kind) for kind in KINDS])
    return ax


def _plot_means(frame: pd.DataFrame, ax: Any) -> None:
    """The mean of each point's runs at every generation any of them recorded, over those that did."""
    parameters = _core.parameter_names()
    swept = [name for name in parameters if frame[name].nunique() > 1]
    for point, rows in frame.groupby(parameters, sort=False):
        means = rows.groupby("generation")[list(KINDS)].mean()
        values = dict(zip(parameters, point))
        label = ", ".join(f"{name} {values[name]}" for name in swept)
        for kind in KINDS:
            ax.plot(means.index, means[kind], color=_color(kind), linewidth=2)
            if label:
                ax.annotate(label, (means.index[-1], means[kind].iloc[-1]), color=_color(kind),
                            ha="right", va="bottom", fontsize="small")
