#!/usr/bin/python3
"""Which parameters drive the populations, and how sure that is: a global sensitivity analysis.

Samples the five parameters with a Latin hypercube, runs every point a few
times with common seeds, sums up each point's runs with point_summary(), and
measures how strongly each parameter drives two outcomes with partial rank
correlation coefficients (PRCC), each with its 95 % interval
(planet_pelik.sensitivity.prcc). With --sobol N it also runs a Saltelli
design of N base points and gives each parameter's Sobol' first-order and
total index of the mean fish count, with bootstrap intervals. Prints the
tables and saves the figure, the intervals drawn as error bars.

    examples/sensitivity_analysis.py [FIGURE.png] [--points N] [--runs K] [--sobol N]
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # no display needed: the figure goes to a file
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402

import planet_pelik  # noqa: E402
from planet_pelik import designs, sensitivity  # noqa: E402

# Around the window's sliders, away from the corners where nothing happens.
BOUNDS = {
    "fish_pop": (50, 500),
    "fish_gestation": (1, 20),
    "shark_pop": (5, 100),
    "shark_gestation": (2, 25),
    "stomach_size": (1, 20),
}

# Two outcomes per point: how many fish there were, and how often the sharks died out.
OUTCOMES = {"mean fish": "fish_mean", "sharks died out (share)": "sharks_extinct_share"}
POSITIVE, NEGATIVE = "#4477aa", "#cc6677"


def summed_up(design: pd.DataFrame, runs: int, generations: int) -> pd.DataFrame:
    """Each point of the design run `runs` times with common seeds, summed up point by point."""
    rows = planet_pelik.sweep(seed=1, runs=runs, generations=generations, points=design)
    return planet_pelik.point_summary(rows)


def draw_prcc(ax, table: pd.DataFrame, title: str) -> None:
    """Bars of the coefficients, with their intervals as error bars."""
    values = table["prcc"]
    errors = [values - table["low"], table["high"] - values]
    ax.barh(values.index, values, xerr=errors, capsize=3, ecolor="black",
            color=[POSITIVE if value >= 0 else NEGATIVE for value in values])
    ax.axvline(0, color="black", linewidth=0.8)
    ax.set_xlim(-1, 1)
    ax.set_title(title)
    ax.set_xlabel("partial rank correlation, 95 % interval")


def draw_sobol(ax, table: pd.DataFrame) -> None:
    """First-order and total indices side by side, with their bootstrap intervals."""
    places = range(len(table))
    for offset, kind, color in ((-0.2, "first", POSITIVE), (0.2, "total", "#999933")):
        values = table[kind]
        errors = [values - table[f"{kind}_low"], table[f"{kind}_high"] - values]
        ax.barh([p + offset for p in places], values, height=0.4, xerr=errors, capsize=3, ecolor="black",
                color=color, label=f"{kind} order" if kind == "first" else "total")
    ax.set_yticks(list(places), table.index)
    ax.axvline(0, color="black", linewidth=0.8)
    ax.set_title("mean fish: Sobol' indices")
    ax.set_xlabel("share of the variance, 95 % interval")
    ax.legend(loc="lower right")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("figure", nargs="?", default="sensitivity.png")
    parser.add_argument("--points", type=int, default=64, help="points in the Latin hypercube (default 64)")
    parser.add_argument("--runs", type=int, default=4, help="runs of each point, common seeds (default 4)")
    parser.add_argument("--generations", type=int, default=300)
    parser.add_argument("--sobol", type=int, default=0, metavar="N",
                        help="also Sobol' indices on a Saltelli design of N base points (a power of two)")
    arguments = parser.parse_args()

    found = summed_up(designs.latin_hypercube(arguments.points, BOUNDS, seed=2026), arguments.runs,
                      arguments.generations)
    inputs = found[list(BOUNDS)]
    # An outcome the same at every point (sharks that never die out in a
    # short run) is driven by nothing: it has no coefficients.
    tables = {name: sensitivity.prcc(inputs, found[column]) for name, column in OUTCOMES.items()
              if found[column].nunique() > 1}
    print(pd.concat(tables, axis=1).round(3).to_string())

    panels = len(OUTCOMES) + (1 if arguments.sobol else 0)
    figure, axes = plt.subplots(1, panels, figsize=(5.5 * panels, 4.2), layout="constrained")
    for ax, name in zip(axes, OUTCOMES):
        if name in tables:
            draw_prcc(ax, tables[name], name)
        else:
            ax.set_title(name)
            ax.text(0.5, 0.5, "the same at every point", ha="center", va="center", transform=ax.transAxes)
    for ax in axes[1:len(OUTCOMES)]:
        ax.tick_params(labelleft=False)
    if arguments.sobol:
        design = designs.saltelli(arguments.sobol, BOUNDS, seed=2027)
        indices = sensitivity.sobol(design, summed_up(design, arguments.runs, arguments.generations)["fish_mean"])
        print(indices.round(3).to_string())
        draw_sobol(axes[-1], indices)
    saltelli = f" and a Saltelli design of {arguments.sobol} base points" if arguments.sobol else ""
    figure.suptitle(f"Sensitivity over a Latin hypercube of {arguments.points} points{saltelli}, "
                    f"{arguments.runs} runs each, {arguments.generations} generations")
    figure.savefig(arguments.figure, dpi=100)
    print(f"figure: {arguments.figure}")


if __name__ == "__main__":
    main()
