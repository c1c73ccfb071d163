"""Pictures of findings, for planet_pelik.plotting: an outcome against the parameters of a design, a
periodogram with its dominant period, and the pair correlations with their lengths."""

from typing import Any

import matplotlib.pyplot as plt
import numpy as np
import pandas as pd

from planet_pelik import _core
from planet_pelik._measures import spectrum

_COLOR = _core.PLOT_COLORS[0]
_MARKER_SIZE = 6
_CAP = 3
# Cells of a heat map few enough to write each one's value in it.
_MOST_WRITTEN_CELLS = 64


def plot_outcomes(point_summary: pd.DataFrame, outcome: str, ax: Any = None, *,
                  parameters: list[str] | None = None, heatmap: bool | None = None) -> Any:
    """An outcome of each point of a design against its parameters, from ``point_summary``'s rows.

    One panel per parameter that varies over the points (or those named),
    the outcome of every point against that parameter's value. Where the
    outcome is a share with its 95 % Wilson interval beside it
    (``sharks_extinct_share`` with ``sharks_extinct_low`` and
    ``sharks_extinct_high``), each point carries its interval as an error
    bar. Two parameters whose points form a full grid (``designs.grid``, or
    a sweep of two) are drawn as a heat map instead, its cells holding their
    values (and intervals) when there are at most 64; ``heatmap=False``
    draws the panels anyway, ``heatmap=True`` insists on the map.

    Parameters
    ----------
    point_summary : pandas.DataFrame
        ``planet_pelik.point_summary`` of a sweep (or the runner's
        ``--point-summary`` read with pandas).
    outcome : str
        The column to draw: ``fish_mean``, ``sharks_extinct_share``, ...
    ax : matplotlib.axes.Axes, optional
        The area to draw in, split into the panels (it is removed); by
        default a new figure.
    parameters : list of str, optional
        The parameters to draw against (default: those that vary).
    heatmap : bool, optional
        As above; None (the default) chooses by the design.

    Returns
    -------
    numpy.ndarray
        The panels' axes; for a heat map, one axes.

    Raises
    ------
    ValueError
        For an outcome the summary has no column for, no parameter that
        varies, or ``heatmap=True`` without a full grid of two parameters.
    """
    if outcome not in point_summary.columns:
        raise ValueError(f"the point summary has no column {outcome!r}")
    names = parameters if parameters is not None else [
        name for name in _core.parameter_names() if point_summary[name].nunique() > 1]
    if not names:
        raise ValueError("no parameter varies over the points, so there is nothing to draw the outcome against")
    interval = _interval_of(point_summary, outcome)
    grid = len(names) == 2 and _full_grid(point_summary, names)
    if heatmap and not grid:
        raise ValueError("a heat map needs two parameters whose points form a full grid, each combination once")
    if grid and heatmap is not False:
        figure, axes = _areas(ax, 1, (6.5, 5.0))
        _draw_heatmap(figure, axes[0], point_summary, names, outcome, interval)
        return axes
    figure, axes = _areas(ax, len(names), (4.0 * len(names) + 1.0, 3.8))
    for panel, name in zip(axes, names):
        _draw_against(panel, point_summary, name, outcome, interval)
    axes[0].set_ylabel(outcome)
    figure.suptitle(f"{outcome} at each point" + (", with its 95 % Wilson interval" if interval else ""),
                    fontsize="medium")
    return axes


def plot_spectrum(series: Any, ax: Any = None, *, label: str | None = None) -> Any:
    """The periodogram of a series against the period, its dominant period marked and named.

    ``series`` is a series of counts (a run's fish, say, after its
    transient) or what ``planet_pelik.spectrum`` returned for one. The power
    is drawn against the period 1 / f, both on logarithmic axes, frequency 0
    left out; the largest power is marked with a dot and named
    ("period 46.0"), the dominant period of the summary's time measures.
    Returns the axes.
    """
    frame = series if isinstance(series, pd.DataFrame) else spectrum(series)
    # Frequency 0 has no period; a power of 0 has no place on a log axis.
    frame = frame[(frame["frequency"] > 0) & (frame["power"] > 0)]
    if frame.empty:
        raise ValueError("the series has no swing to draw: it is too short or flat after its line is taken out")
    ax = plt.figure(figsize=(6.5, 4.0), layout="constrained").add_subplot() if ax is None else ax
    ax.plot(frame["period"], frame["power"], color=_COLOR, linewidth=1.5, label=label)
    peak = frame.loc[frame["power"].idxmax()]
    ax.plot([peak["period"]], [peak["power"]], "o", color=_COLOR, markersize=_MARKER_SIZE + 2)
    # To the left of the dot and below it: the longest periods lie at the right edge.
    ax.annotate(f"period {peak['period']:.1f}", (peak["period"], peak["power"]), textcoords="offset points",
                xytext=(-10, -4), ha="right", va="top")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("period (generations)")
    ax.set_ylabel("power")
    ax.set_title("periodogram of the detrended series", loc="left", fontsize="medium")
    if label:
        ax.legend(loc="upper left", frameon=False)
    return ax


def plot_correlation(correlation: Any, ax: Any = None) -> Any:
    """Each kind's pair correlation C(r) against the distance, with C(1) / e and the correlation lengths.

    ``correlation`` is what ``World.correlation()`` returned, or a World
    (measured up to the default distance). The fish and the sharks are drawn
    in the ocean's colours, each with a dashed line at C(1) / e and a dotted
    one at its correlation length, where C(r) first falls below it. Returns
    the axes.
    """
    if isinstance(correlation, _core.World):
        correlation = correlation.correlation()
    ax = plt.figure(figsize=(6.5, 4.0), layout="constrained").add_subplot() if ax is None else ax
    distance = np.asarray(correlation.distance)
    for kind, values, length in (("fish", correlation.fish, correlation.fish_length),
                                 ("sharks", correlation.sharks, correlation.sharks_length)):
        values = np.asarray(values, dtype=float)
        if np.isnan(values).all():
            continue
        color = _ocean_color(kind)
        ax.plot(distance, values, "o-", color=color, markersize=_MARKER_SIZE - 2, label=kind)
        ax.axhline(values[0] / np.e, color=color, linestyle="--", linewidth=1)
        if length is not None:
            ax.axvline(length, color=color, linestyle=":", linewidth=1.5)
            ax.annotate(f"length {length}", (length, values[0] / np.e), textcoords="offset points",
                        xytext=(4, 6), color=color)
    ax.axhline(0, color="black", linewidth=0.8)
    ax.set_xlabel("distance r (cells, the square ring r around a cell)")
    ax.set_ylabel("C(r)")
    ax.set_title("pair correlation; dashed: C(1) / e", loc="left", fontsize="medium")
    ax.legend(loc="upper right", frameon=False)
    return ax


def _ocean_color(kind: str) -> str:
    red, green, blue = _core.palette()[kind]
    return f"#{red:02x}{green:02x}{blue:02x}"


def _interval_of(summary: pd.DataFrame, outcome: str) -> tuple[str, str] | None:
    """The columns of a share's Wilson interval: fish_extinct_share has fish_extinct_low and _high."""
    if not outcome.endswith("_share"):
        return None
    stem = outcome[:-len("_share")]
    low, high = f"{stem}_low", f"{stem}_high"
    return (low, high) if low in summary.columns and high in summary.columns else None


def _full_grid(summary: pd.DataFrame, names: list[str]) -> bool:
    """Whether the points are every combination of the two parameters' values, each once."""
    pairs = summary[names].drop_duplicates()
    return len(pairs) == len(summary) == summary[names[0]].nunique() * summary[names[1]].nunique()


def _areas(ax: Any, count: int, size: tuple[float, float]) -> tuple[Any, Any]:
    """The figure and `count` axes side by side sharing a y axis: in the area of ``ax``, which goes, or on a
    new figure of the given size."""
    if ax is None:
        figure = plt.figure(figsize=size, layout="constrained")
        grid = figure.add_gridspec(1, count)
    else:
        figure = ax.figure
        grid = ax.get_subplotspec().subgridspec(1, count, wspace=0.3)
        ax.remove()
    axes = grid.subplots(sharey=True, squeeze=False)[0]
    return figure, axes


def _draw_against(panel: Any, summary: pd.DataFrame, name: str, outcome: str,
                  interval: tuple[str, str] | None) -> None:
    x = summary[name].to_numpy(dtype=float)
    y = summary[outcome].to_numpy(dtype=float)
    if interval:
        low, high = (summary[column].to_numpy(dtype=float) for column in interval)
        panel.errorbar(x, y, yerr=[y - low, high - y], fmt="o", color=_COLOR, ecolor=_COLOR,
                       markersize=_MARKER_SIZE, capsize=_CAP, elinewidth=1.2)
    else:
        panel.plot(x, y, "o", color=_COLOR, markersize=_MARKER_SIZE)
    panel.set_xlabel(name)
    panel.set_title(f"against {name}", loc="left", fontsize="medium")
    panel.yaxis.set_tick_params(labelleft=True)


def _draw_heatmap(figure: Any, panel: Any, summary: pd.DataFrame, names: list[str], outcome: str,
                  interval: tuple[str, str] | None) -> None:
    across, up = names
    table = summary.pivot(index=up, columns=across, values=outcome)
    image = panel.imshow(table.to_numpy(dtype=float), origin="lower", aspect="auto", cmap="viridis",
                         interpolation="nearest")
    panel.set_xticks(range(len(table.columns)), [str(value) for value in table.columns])
    panel.set_yticks(range(len(table.index)), [str(value) for value in table.index])
    panel.set_xlabel(across)
    panel.set_ylabel(up)
    panel.set_title(outcome, loc="left", fontsize="medium")
    figure.colorbar(image, ax=panel, label=outcome)
    if table.size > _MOST_WRITTEN_CELLS:
        return
    lows = summary.pivot(index=up, columns=across, values=interval[0]) if interval else None
    highs = summary.pivot(index=up, columns=across, values=interval[1]) if interval else None
    middle = np.nanmean(table.to_numpy(dtype=float))
    for row, value_up in enumerate(table.index):
        for column, value_across in enumerate(table.columns):
            value = table.loc[value_up, value_across]
            text = f"{value:.3g}"
            if lows is not None and highs is not None:
                text += f"\n[{lows.loc[value_up, value_across]:.2f}, {highs.loc[value_up, value_across]:.2f}]"
            panel.text(column, row, text, ha="center", va="center", fontsize="small",
                       color="black" if value > middle else "white")
