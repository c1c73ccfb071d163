"""Pictures with matplotlib, which only this module needs: the ocean as the
window paints it, and the population curves as the runner's --svg plot
draws them (every run faint and each point's mean bold when there are
several runs, one run bold alone)."""

from typing import Any

import matplotlib.pyplot as plt
import pandas as pd

from planet_pelik import _core

KINDS = ("fish", "sharks")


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
