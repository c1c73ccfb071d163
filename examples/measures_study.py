#!/usr/bin/python3
"""How the oscillations and the patches change with a parameter: a study of the measures.

Sweeps one parameter (the sharks' stomach size by default) over many runs,
each summed up with its time measures (sweep(summary=True): the fish's
coefficient of variation after the transient, its dominant period) and
measured in space at its last generation (sweep(spatial=True): the fish's
and the sharks' correlation lengths, the shark clusters). It prints each
value's means with their 95 % intervals (Student's t over the runs) and
draws two figures: the measures against the parameter, and one run's
periodogram beside one ocean's pair correlations.

    examples/measures_study.py [PREFIX] [--runs K] [--generations G] [--values 2,3,4,6,8,12]

writes PREFIX-measures.png and PREFIX-spectrum.png (default PREFIX: study).
"""

import argparse
from typing import Any

import matplotlib

matplotlib.use("Agg")  # no display needed: the figures go to files
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
from scipy import stats  # noqa: E402

import planet_pelik  # noqa: E402
from planet_pelik import plotting  # noqa: E402

# Fast fish and slow sharks, where the populations swing and form patches.
FIXED: dict[str, Any] = {"fish_gestation": 3, "shark_gestation": 10}
PARAMETER = "stomach_size"
# The farthest pair correlation: far enough for the fish's patches.
MAX_DISTANCE = 40
# (column, what it is, which table holds it)
MEASURES = [
    ("fish_cv", "fish: coefficient of variation", "summary"),
    ("sharks_cv", "sharks: coefficient of variation", "summary"),
    ("fish_corr_length", "fish: correlation length", "spatial"),
    ("sharks_corr_length", "sharks: correlation length", "spatial"),
]
FISH, SHARKS = "#4477aa", "#cc6677"


def measured(values: list[int], runs: int, generations: int) -> pd.DataFrame:
    """One row per run: the parameter's value, its time measures and its space at the last generation."""
    swept: dict[str, Any] = {PARAMETER: values, **FIXED}
    _, summary, spatial = planet_pelik.sweep(seed=1, runs=runs, generations=generations, every=generations,
                                             summary=True, spatial=True, max_distance=MAX_DISTANCE, **swept)
    last = spatial[spatial["generation"] == spatial.groupby("run")["generation"].transform("max")]
    columns = ["run", PARAMETER] + [name for name, _, table in MEASURES if table == "summary"]
    joined = summary[columns].merge(last.drop(columns=[PARAMETER]), on="run")
    return joined.astype({name: float for name, _, _ in MEASURES})


def with_intervals(runs: pd.DataFrame) -> pd.DataFrame:
    """Each value's mean of each measure over its runs, and the 95 % t-interval's half width."""
    rows = []
    for value, group in runs.groupby(PARAMETER):
        row: dict[str, float] = {PARAMETER: value}
        for name, _, _ in MEASURES:
            known = group[name].dropna()
            row[name] = known.mean()
            row[f"{name}_half"] = (stats.t.ppf(0.975, len(known) - 1) * known.std() / np.sqrt(len(known))
                                   if len(known) > 1 else np.nan)
            row[f"{name}_runs"] = len(known)
        rows.append(row)
    return pd.DataFrame(rows).set_index(PARAMETER)


def draw_measures(table: pd.DataFrame, path: str, runs: int, generations: int) -> None:
    figure, (amplitude, length) = plt.subplots(1, 2, figsize=(11, 4.2), layout="constrained")
    for ax, names in ((amplitude, MEASURES[:2]), (length, MEASURES[2:])):
        for (name, label, _), colour in zip(names, (FISH, SHARKS)):
            ax.errorbar(table.index, table[name], yerr=table[f"{name}_half"], fmt="o-", color=colour, capsize=3,
                        label=label)
        ax.set_xlabel(PARAMETER)
        ax.legend(frameon=False)
    amplitude.set_ylabel("coefficient of variation after the transient")
    amplitude.set_title("oscillation amplitude", loc="left")
    length.set_ylabel("first r with C(r) < C(1) / e (cells)")
    length.set_title(f"correlation length at generation {generations}", loc="left")
    figure.suptitle(f"Measures against {PARAMETER}: {runs} runs a value, {generations} generations, "
                    "means with 95 % intervals", fontsize="medium")
    figure.savefig(path, dpi=100)


def draw_spectrum(value: int, path: str, generations: int) -> None:
    """One run's fish periodogram after the transient, and its ocean's pair correlations at its end."""
    parameters: dict[str, Any] = {PARAMETER: value, **FIXED}
    rows = planet_pelik.run(seed=1, generations=generations, **parameters)
    late = rows["fish"].to_numpy()[generations // planet_pelik._core.TRANSIENT_DIVISOR:]
    world = planet_pelik.World(seed=1, **parameters)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(generations)
    figure, (left, right) = plt.subplots(1, 2, figsize=(11, 4.2), layout="constrained")
    plotting.plot_spectrum(late, left, label="fish")
    plotting.plot_correlation(world.correlation(MAX_DISTANCE), right)
    figure.suptitle(f"One run of {PARAMETER} {value}: its fish's periodogram after the transient, "
                    f"and its ocean's pair correlations at generation {generations}", fontsize="medium")
    figure.savefig(path, dpi=100)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("prefix", nargs="?", default="study")
    parser.add_argument("--runs", type=int, default=24, help="runs of each value (default 24)")
    parser.add_argument("--generations", type=int, default=1500, help="generations of each run (default 1500)")
    parser.add_argument("--values", default="2,3,4,6,8,12", help=f"the values of {PARAMETER}")
    arguments = parser.parse_args()
    values = [int(value) for value in arguments.values.split(",")]
    table = with_intervals(measured(values, arguments.runs, arguments.generations))
    print(table.round(3).to_string())
    draw_measures(table, f"{arguments.prefix}-measures.png", arguments.runs, arguments.generations)
    draw_spectrum(values[len(values) // 2], f"{arguments.prefix}-spectrum.png", arguments.generations)
    print(f"figures: {arguments.prefix}-measures.png, {arguments.prefix}-spectrum.png")


if __name__ == "__main__":
    main()
