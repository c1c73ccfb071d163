#!/usr/bin/python3
"""A 64-run sweep on a Dask LocalCluster of 1 and of 2 worker processes.

    PYTHONPATH=build/python bench/python_sweep_scaling.py [GENERATIONS] [ROUNDS]

Each round starts a cluster of 1 worker process, then one of 2 (one thread
per worker, on the loopback address), warms each up with a small sweep and
times the same sweep of 64 runs (default 500 generations each) three times
on it, keeping the median. A worker process runs in one of this virtual
machine's two speed modes, drawn at its start, so every round starts new
workers. Prints each round's times and the medians over the rounds.
"""

import statistics
import sys
import time

from distributed import Client, LocalCluster

import planet_pelik

TIMINGS_PER_CLUSTER = 3


def sweep_time(workers, generations):
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        planet_pelik.sweep(client=client, seed=1, runs=8, generations=10)
        times = []
        for _ in range(TIMINGS_PER_CLUSTER):
            begin = time.perf_counter()
            planet_pelik.sweep(client=client, seed=1, runs=64, generations=generations, timeout=600)
            times.append(time.perf_counter() - begin)
        return statistics.median(times)


def main():
    generations = int(sys.argv[1]) if len(sys.argv) > 1 else 500
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    ones, twos = [], []
    for round_number in range(rounds):
        ones.append(sweep_time(1, generations))
        twos.append(sweep_time(2, generations))
        print(f"round {round_number + 1}: 1 worker {ones[-1]:.3f} s, 2 workers {twos[-1]:.3f} s, "
              f"speed-up {ones[-1] / twos[-1]:.2f}", flush=True)
    one, two = statistics.median(ones), statistics.median(twos)
    print(f"medians: 1 worker {one:.3f} s, 2 workers {two:.3f} s, speed-up {one / two:.2f}")


if __name__ == "__main__":
    main()
