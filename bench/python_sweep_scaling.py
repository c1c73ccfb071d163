#!/usr/bin/python3
"""A 64-run sweep on a Dask LocalCluster of 1 and of 2 worker processes.

    PYTHONPATH=build/python bench/python_sweep_scaling.py [GENERATIONS] [ROUNDS]

Each cluster (one thread per worker, on the loopback address) is started
once and warmed up with a small sweep; then each round times the same sweep
of 64 runs (default 500 generations each) on it. Prints the median of the
rounds for each cluster and the speed-up.
"""

import statistics
import sys
import time

from distributed import Client, LocalCluster

import planet_pelik


def sweep_times(workers, generations, rounds):
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        planet_pelik.sweep(client=client, seed=1, runs=8, generations=10)
        times = []
        for _ in range(rounds):
            begin = time.perf_counter()
            planet_pelik.sweep(client=client, seed=1, runs=64, generations=generations, timeout=600)
            times.append(time.perf_counter() - begin)
        return times


def main():
    generations = int(sys.argv[1]) if len(sys.argv) > 1 else 500
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    medians = {}
    for workers in (1, 2):
        times = sweep_times(workers, generations, rounds)
        medians[workers] = statistics.median(times)
        print(f"{workers} worker(s): " + ", ".join(f"{t:.3f}" for t in times) +
              f" s; median {medians[workers]:.3f} s", flush=True)
    print(f"speed-up of 2 workers over 1: {medians[1] / medians[2]:.2f}")


if __name__ == "__main__":
    main()
