#!/usr/bin/python3
"""A 64-run sweep on a Dask LocalCluster of 1 and of 2 worker processes.

    PYTHONPATH=build/python bench/python_sweep_scaling.py [GENERATIONS] [ROUNDS]

Each round starts a cluster of 1 worker process, then one of 2 (one thread
per worker, on the loopback address), warms each up with a small sweep and
times the same sweep of 64 runs (default 2,000 generations each) three times
on it, keeping the median. A sweep of 500 generations takes about a second
on one worker, and Dask's own cost of a sweep (handing out the chunks,
bringing the rows back: bench/python_sweep_overhead.py splits it) then
weighs on the speed-up. Prints each round's times and the medians over the
rounds.

This virtual machine's two cores do not always scale alike: at times a
process runs 30-45 % slower, and at times two threads of one process make
only about 1.6 x instead of 1.9 x. So each round also times the same sweep
without Dask, on 1 and on 2 threads of this process (jobs=1, jobs=2): the
machine's own speed-up at that moment, which bounds Dask's. Each worker
first times 300 generations of its own, and the medians are also given
over the rounds whose workers all ran at the fast speed.
"""

import statistics
import sys
import time

from distributed import Client, LocalCluster

import planet_pelik

TIMINGS_PER_CLUSTER = 3
# Workers whose calibration lies within this factor of the fastest ran in the fast mode.
MODE_GAP = 1.15


def calibration():
    """On a worker: 300 generations of one world, the best of three."""
    times = []
    for _ in range(3):
        world = planet_pelik.World(seed=11)
        world.put_in_fish()
        world.put_in_sharks()
        begin = time.perf_counter()
        world.step(300)
        times.append(time.perf_counter() - begin)
    return min(times)


def sweep_time(workers, generations):
    """The median sweep time and each worker's calibration."""
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        calibrations = list(client.run(calibration).values())
        planet_pelik.sweep(client=client, seed=1, runs=8, generations=10)
        times = []
        for _ in range(TIMINGS_PER_CLUSTER):
            begin = time.perf_counter()
            planet_pelik.sweep(client=client, seed=1, runs=64, generations=generations, timeout=600)
            times.append(time.perf_counter() - begin)
        return statistics.median(times), calibrations


def local_time(jobs, generations):
    """The median time of the same sweep in this process, on `jobs` threads."""
    times = []
    for _ in range(TIMINGS_PER_CLUSTER):
        begin = time.perf_counter()
        planet_pelik.sweep(seed=1, runs=64, generations=generations, jobs=jobs)
        times.append(time.perf_counter() - begin)
    return statistics.median(times)


def report(name, rounds):
    if not rounds:
        return
    one = statistics.median(first for first, _, _ in rounds)
    two = statistics.median(second for _, second, _ in rounds)
    threads = statistics.median(local for _, _, local in rounds)
    print(f"{name} ({len(rounds)} rounds): 1 worker {one:.3f} s, 2 workers {two:.3f} s, speed-up {one / two:.2f}; "
          f"2 threads against 1 without Dask {threads:.2f}")


def main():
    generations = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    results = []
    for round_number in range(rounds):
        one, one_calibrations = sweep_time(1, generations)
        two, two_calibrations = sweep_time(2, generations)
        threads = local_time(1, generations) / local_time(2, generations)
        calibrations = one_calibrations + two_calibrations
        results.append((one, two, threads, calibrations))
        print(f"round {round_number + 1}: 1 worker {one:.3f} s, 2 workers {two:.3f} s, speed-up {one / two:.2f}; "
              f"without Dask {threads:.2f}; "
              f"300 generations per worker: " + ", ".join(f"{c * 1e3:.1f} ms" for c in calibrations), flush=True)
    fastest = min(c for *_, calibrations in results for c in calibrations)
    report("medians", [(one, two, threads) for one, two, threads, _ in results])
    report("fast-mode rounds", [(one, two, threads) for one, two, threads, calibrations in results
                                if max(calibrations) < fastest * MODE_GAP])


if __name__ == "__main__":
    main()
