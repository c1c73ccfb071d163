#!/usr/bin/python3
"""Which parameters drive the populations: a global sensitivity analysis.

Samples the five parameters with a Latin hypercube, runs every point a few
times with common seeds, sums up each point's runs with point_summary(), and
measures how strongly each parameter drives the outcome with partial rank
correlation coefficients (PRCC): the correlation of a parameter's ranks
with the outcome's ranks once the other parameters' ranks are regressed out.
Prints the table and saves it as a bar chart.

    examples/sensitivity_analysis.py [FIGURE.png] [--points N] [--runs K]
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # no display needed: the figure goes to a file
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
from scipy import stats  # noqa: E402

import planet_pelik  # noqa: E402
from planet_pelik import designs  # noqa: E402

# Around the window's sliders, away from the corners where nothing happens.
BOUNDS = {
    "fish_pop": (50, 500),
    "fish_gestation": (1, 20),
    "shark_pop": (5, 100),
    "shark_gestation": (2, 25),
    "stomach_size": (1, 20),
}


def prcc(inputs: pd.DataFrame, output: pd.Series) -> pd.DataFrame:
    """Each input's partial rank correlation with the output, and its p-value."""
    ranks = inputs.rank().to_numpy()
    ranked_output = output.rank().to_numpy()
    rows = []
    for column, name in enumerate(inputs.columns):
        others = np.column_stack([np.ones(len(ranks)), np.delete(ranks, column, axis=1)])
        residual_input = ranks[:, column] - others @ np.linalg.lstsq(others, ranks[:, column], rcond=None)[0]
        residual_output = ranked_output - others @ np.linalg.lstsq(others, ranked_output, rcond=None)[0]
        coefficient, p_value = stats.pearsonr(residual_input, residual_output)
        rows.append((name, coefficient, p_value))
    return pd.DataFrame(rows, columns=["parameter", "prcc", "p_value"]).set_index("parameter")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("figure", nargs="?", default="sensitivity.png")
    parser.add_argument("--points", type=int, default=64, help="points in the Latin hypercube (default 64)")
    parser.add_argument("--runs", type=int, default=4, help="runs of each point, common seeds (default 4)")
    parser.add_argument("--generations", type=int, default=300)
    arguments = parser.parse_args()

    design = designs.latin_hypercube(arguments.points, BOUNDS, seed=2026)
    rows = planet_pelik.sweep(seed=1, runs=arguments.runs, generations=arguments.generations, points=design)
    found = planet_pelik.point_summary(rows)

    # Two outcomes per point: how many fish there were, and how often the sharks died out.
    outcomes = {"mean fish": found["fish_mean"], "sharks died out (share)": found["sharks_extinct_share"]}
    inputs = found[list(BOUNDS)]
    table = pd.concat({name: prcc(inputs, outcome) for name, outcome in outcomes.items()}, axis=1)
    print(table.round(3).to_string())

    figure, axes = plt.subplots(1, len(outcomes), figsize=(11, 4), sharey=True, layout="constrained")
    for ax, name in zip(axes, outcomes):
        coefficients = table[(name, "prcc")]
        ax.barh(coefficients.index, coefficients, color=["#4477aa" if c >= 0 else "#cc6677" for c in coefficients])
        ax.axvline(0, color="black", linewidth=0.8)
        ax.set_xlim(-1, 1)
        ax.set_title(name)
        ax.set_xlabel("partial rank correlation")
    figure.suptitle(f"Sensitivity over a Latin hypercube of {arguments.points} points, "
                    f"{arguments.runs} runs each, {arguments.generations} generations")
    figure.savefig(arguments.figure, dpi=100)
    print(f"figure: {arguments.figure}")


if __name__ == "__main__":
    main()
