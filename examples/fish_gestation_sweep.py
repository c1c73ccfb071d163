#!/usr/bin/python3
"""How fish gestation shapes the populations: a notebook's work as a script.

Sweeps fish gestation over four values, eight runs each with common seeds,
prints the mean populations over the last 100 generations, and saves the
mean curves of each value as a figure.

    examples/fish_gestation_sweep.py [FIGURE.png] [--scheduler ADDRESS]

With --scheduler the runs go to that Dask cluster instead of this machine.
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # no display needed: the figure goes to a file
import matplotlib.pyplot as plt  # noqa: E402

import planet_pelik  # noqa: E402
from planet_pelik import plotting  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("figure", nargs="?", default="fish-gestation-sweep.png")
    parser.add_argument("--scheduler", help="a Dask scheduler's address, such as tcp://10.0.0.1:8786")
    arguments = parser.parse_args()

    client = None
    if arguments.scheduler:
        from distributed import Client
        client = Client(arguments.scheduler)

    frame = planet_pelik.sweep(seed=1, runs=8, generations=400, every=4, fish_gestation=[2, 4, 8, 16],
                               client=client)

    # The frame is the runner's CSV: ordinary pandas from here on.
    settled = frame[frame.generation >= 300]
    print(settled.groupby("fish_gestation")[["fish", "sharks"]].mean().round(1))

    figure, ax = plt.subplots(figsize=(12, 5))
    plotting.plot_populations(frame, ax)
    figure.tight_layout()
    figure.savefig(arguments.figure, dpi=100)
    print(f"wrote {arguments.figure}")


if __name__ == "__main__":
    main()
