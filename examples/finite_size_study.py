#!/usr/bin/python3
"""How the ocean's size changes what happens in it: a finite-size study.

Runs square oceans of side L (L x L cells) with the fish and the sharks put
in at the default densities, 150 fish and 90 sharks per 10,000 cells, so
that only the size changes: one point per side, computed from L, each run
`--runs` times for `--generations` generations and stopped once the sharks
die out. Draws two figures against L:

- PREFIX-extinction.png: the share of runs in which the sharks died out,
  with its 95 % Wilson interval, and the generation they died out in
  (median and quartiles), both from the core's point summary;
- PREFIX-measures.png: over the runs in which the sharks lived, the
  oscillations' amplitude (each kind's coefficient of variation after the
  transient, from the summary's time measures) and each kind's correlation
  length at the last generation (from the space measures), means with 95 %
  intervals (Student's t over the runs).

    examples/finite_size_study.py [PREFIX] [--sides 10,20,40,80,160,320] [--runs 40] [--generations 2000]

writes PREFIX-extinction.png and PREFIX-measures.png (default PREFIX: finite-size).
"""

import argparse
from typing import Any

import matplotlib

matplotlib.use("Agg")  # no display needed: the figures go to files
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402
from scipy import stats  # noqa: E402

import planet_pelik  # noqa: E402
from planet_pelik import plotting  # noqa: E402

# The default fills of the default 100 x 100 ocean, as creatures per cell.
FISH_PER_CELL = (150, 10_000)
SHARKS_PER_CELL = (90, 10_000)
# The farthest pair correlation measured, where the ocean is large enough:
# well beyond the fish's correlation length, 16 cells on an ocean of side 320.
MAX_DISTANCE = 40
# (column, what it is, which table holds it)
MEASURES = [
    ("fish_cv", "fish", "summary"),
    ("sharks_cv", "sharks", "summary"),
    ("fish_corr_length", "fish", "spatial"),
    ("sharks_corr_length", "sharks", "spatial"),
]
FISH, SHARKS = "#4477aa", "#cc6677"


def filled(side: int, per_cell: tuple[int, int]) -> int:
    """Creatures for an ocean of side L at a density, rounded half up, and at least one."""
    count, cells = per_cell
    return max(1, (count * side * side + cells // 2) // cells)


def design(sides: list[int]) -> pd.DataFrame:
    """One point per side: the ocean's size and its fills, a points file's rows."""
    return pd.DataFrame({"width": sides, "height": sides,
                         "fish_pop": [filled(side, FISH_PER_CELL) for side in sides],
                         "shark_pop": [filled(side, SHARKS_PER_CELL) for side in sides]})


def measured(points: pd.DataFrame, runs: int, generations: int, transient: int) -> tuple[pd.DataFrame, pd.DataFrame]:
    """Each point's summary (its share of runs without sharks, with its interval) and, one row per run, the
    side, the generation the sharks died out in, the time measures and the last generation's space.

    A point at a time, since the pair correlations reach at most half the ocean's side. Repetition k of
    every point has the seed 1 + k, as in a sweep over the whole design."""
    found, runs_measured = [], []
    for point in points.to_dict("records"):
        rows, summary, spatial = planet_pelik.sweep(
            seed=1, runs=runs, generations=generations, every=generations, stop_when="sharks_extinct",
            transient=transient, summary=True, spatial=True, points=[point],
            max_distance=min(MAX_DISTANCE, point["width"] // 2))
        found.append(planet_pelik.point_summary(rows))
        # The stopped runs recorded the generation they stopped at: each run's last row is its end.
        last = spatial.groupby("run").tail(1)
        columns = ["run", "width", "sharks_extinct"] + [name for name, _, table in MEASURES if table == "summary"]
        runs_measured.append(summary[columns].merge(last[["run", "fish_corr_length", "sharks_corr_length"]],
                                                    on="run"))
    per_run = pd.concat(runs_measured, ignore_index=True)
    return pd.concat(found, ignore_index=True), per_run.astype({name: float for name, _, _ in MEASURES})


def with_intervals(per_run: pd.DataFrame) -> pd.DataFrame:
    """For each side, over the runs in which the sharks lived: each measure's mean, the half width of its
    95 % t-interval (NaN for fewer than two values) and how many runs had a value; and those runs."""
    lived = per_run[per_run["sharks_extinct"].isna()].groupby("width")
    columns: dict[tuple[str, str], Any] = {("sharks lived", "runs"): lived.size()}
    for name, _, _ in MEASURES:
        count = lived[name].count()
        columns[(name, "mean")] = lived[name].mean()
        columns[(name, "half")] = stats.t.ppf(0.975, count.where(count > 1) - 1) * lived[name].sem()
        columns[(name, "runs")] = count
    sides = sorted(per_run["width"].unique())
    return pd.DataFrame(columns).reindex(sides).fillna({("sharks lived", "runs"): 0})


def on_sides(ax: Any, sides: list[int], labels: list[str] | None = None) -> None:
    ax.set_xscale("log")
    ax.set_xlim(sides[0] / 1.4, sides[-1] * 1.4)
    ax.set_xticks(sides, labels or [str(side) for side in sides])
    ax.minorticks_off()
    ax.set_xlabel("side L of the ocean (L x L cells, log scale)")


def draw_extinction(found: pd.DataFrame, path: str, runs: int, generations: int) -> Any:
    sides = found["width"].tolist()
    figure = plt.figure(figsize=(11, 4.2), layout="constrained")
    share_area, when = figure.subplots(1, 2)
    # The core's picture of a share with its Wilson interval, against the side.
    share = plotting.plot_outcomes(found, "sharks_extinct_share", share_area, parameters=["width"])[0]
    on_sides(share, sides)
    share.set_ylim(-0.05, 1.05)
    share.set_ylabel("share of runs")
    share.set_title("the sharks died out, 95 % Wilson interval", loc="left", fontsize="medium")
    ended = found.dropna(subset=["sharks_extinct_median"])
    median = ended["sharks_extinct_median"]
    quartiles = [median - ended["sharks_extinct_q1"], ended["sharks_extinct_q3"] - median]
    when.errorbar(ended["width"], median, yerr=quartiles, fmt="o", color=SHARKS, capsize=3)
    for side in found.loc[found["sharks_extinct_median"].isna(), "width"]:
        when.annotate("none\ndied out", (side, 0), xytext=(0, 4), textcoords="offset points", ha="center",
                      va="bottom", color="grey")
    died = (found["sharks_extinct_share"] * found["runs"]).round()
    on_sides(when, sides, [f"{side}\n({count:.0f})" for side, count in zip(sides, died)])
    when.set_xlabel("side L of the ocean, log scale (runs in which the sharks died out)")
    when.set_ylim(bottom=0)
    when.set_ylabel("generation")
    when.set_title("when they died out: median and quartiles", loc="left", fontsize="medium")
    figure.suptitle(f"The sharks' extinction against the ocean's side: {runs} runs a side, {generations} generations, "
                    "150 fish and 90 sharks per 10,000 cells at the start", fontsize="medium")
    figure.savefig(path, dpi=100)
    return figure


def draw_measures(table: pd.DataFrame, path: str, runs: int, generations: int, transient: int) -> Any:
    sides = table.index.tolist()
    labels = [f"{side}\n({lived:.0f})" for side, lived in zip(sides, table[("sharks lived", "runs")])]
    figure, (amplitude, length) = plt.subplots(1, 2, figsize=(11, 4.4), layout="constrained")
    for ax, names in ((amplitude, MEASURES[:2]), (length, MEASURES[2:])):
        for (name, label, _), colour in zip(names, (FISH, SHARKS)):
            ax.errorbar(sides, table[(name, "mean")], yerr=table[(name, "half")], fmt="o-", color=colour,
                        capsize=3, label=label)
        on_sides(ax, sides, labels)
        ax.set_xlabel("side L of the ocean, log scale (runs in which the sharks lived)")
    # No length beyond the bound can be found: the bound is half the side on small oceans.
    length.plot(sides, [min(MAX_DISTANCE, side // 2) for side in sides], ":", color="grey",
                label="the farthest distance measured")
    amplitude.legend(frameon=False)
    length.legend(frameon=False)
    amplitude.set_ylabel("coefficient of variation")
    amplitude.set_title(f"oscillation amplitude after generation {transient}", loc="left", fontsize="medium")
    length.set_ylabel("first r with C(r) < C(1) / e (cells)")
    length.set_title(f"correlation length at generation {generations}", loc="left", fontsize="medium")
    figure.suptitle(f"Measures against the ocean's side, {runs} runs a side of {generations} generations, over "
                    "those in which the sharks lived: means with 95 % t-intervals", fontsize="medium")
    figure.savefig(path, dpi=100)
    return figure


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("prefix", nargs="?", default="finite-size")
    parser.add_argument("--sides", default="10,20,40,80,160,320", help="the oceans' sides L (default 10,...,320)")
    parser.add_argument("--runs", type=int, default=40, help="runs of each side (default 40)")
    parser.add_argument("--generations", type=int, default=2000, help="generations of each run (default 2000)")
    parser.add_argument("--transient", type=int, default=None,
                        help="generations left out of the time measures (default half the run, which on the "
                             "large oceans leaves out the fish's first rise and most of their fall after it)")
    arguments = parser.parse_args()
    sides = [int(side) for side in arguments.sides.split(",")]
    transient = arguments.generations // 2 if arguments.transient is None else arguments.transient
    found, per_run = measured(design(sides), arguments.runs, arguments.generations, transient)
    columns = ["width", "fish_pop", "shark_pop", "runs", "sharks_extinct_share", "sharks_extinct_low",
               "sharks_extinct_high", "sharks_extinct_q1", "sharks_extinct_median", "sharks_extinct_q3"]
    print(found[columns].round(3).to_string(index=False))
    table = with_intervals(per_run)
    print(table.round(3).to_string())
    draw_extinction(found, f"{arguments.prefix}-extinction.png", arguments.runs, arguments.generations)
    draw_measures(table, f"{arguments.prefix}-measures.png", arguments.runs, arguments.generations, transient)
    print(f"figures: {arguments.prefix}-extinction.png, {arguments.prefix}-measures.png")


if __name__ == "__main__":
    main()
