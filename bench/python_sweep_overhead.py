#!/usr/bin/python3
"""Where a Dask sweep's time goes besides its runs.

    PYTHONPATH=build/python bench/python_sweep_overhead.py [GENERATIONS] [SWEEPS]

On a LocalCluster of 1 and of 2 worker processes (one thread each, on the
loopback address), times SWEEPS sweeps of 64 runs (default 500 generations)
with Dask's task stream, and prints the medians of:

- total: the sweep() call, as the user waits for it;
- start: from the call to the first chunk's start on a worker (planning,
  sending the chunks, the scheduler's hand-out);
- gaps: each worker's idle time between its first start and its last stop
  (the scheduler's round trip between one chunk and the next), the most of any worker;
- tail: from the first worker to run out of chunks to the last chunk's end
  (the workers finishing at different times);
- end: from the last chunk's end to the call's return (the last rows
  brought back, the columns joined, the frame built);
- runs: the worker time in the chunks themselves, summed over workers.

Also a sweep of 64 runs of 0 generations: nothing but the fixed cost.
"""

import statistics
import sys
import time

from distributed import Client, LocalCluster, get_task_stream

import planet_pelik

RUNS = 64


def one_sweep(client, generations):
    with get_task_stream(client) as stream:
        begin = time.time()
        planet_pelik.sweep(client=client, seed=1, runs=RUNS, generations=generations, timeout=600)
        end = time.time()
    spans: dict[str, list[tuple[float, float]]] = {}
    for task in stream.data:
        for part in task["startstops"]:
            if part["action"] == "compute":
                spans.setdefault(task["worker"], []).append((part["start"], part["stop"]))
    first = min(start for worker in spans.values() for start, _ in worker)
    last = max(stop for worker in spans.values() for _, stop in worker)
    gaps = max(max(stop for _, stop in worker) - min(start for start, _ in worker)
               - sum(stop - start for start, stop in worker) for worker in spans.values())
    return dict(total=end - begin, start=first - begin, gaps=gaps,
                tail=last - min(max(stop for _, stop in worker) for worker in spans.values()),
                end=end - last, runs=sum(stop - start for worker in spans.values() for start, stop in worker))


def main():
    generations = int(sys.argv[1]) if len(sys.argv) > 1 else 500
    sweeps = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    for workers in (1, 2):
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None, worker_dashboard_address="127.0.0.1:0",
                          scheduler_kwargs={"dashboard_address": "127.0.0.1:0"}) as cluster, \
                Client(cluster) as client:
            planet_pelik.sweep(client=client, seed=1, runs=8, generations=10)
            results = [one_sweep(client, generations) for _ in range(sweeps)]
            fixed = []
            for _ in range(sweeps):
                begin = time.perf_counter()
                planet_pelik.sweep(client=client, seed=1, runs=RUNS, generations=0)
                fixed.append(time.perf_counter() - begin)
        medians = {name: statistics.median(result[name] for result in results) for name in results[0]}
        print(f"{workers} worker(s), {RUNS} runs x {generations} generations, median of {sweeps}: "
              + ", ".join(f"{name} {value * 1e3:.0f} ms" for name, value in medians.items())
              + f"; 0 generations: {statistics.median(fixed) * 1e3:.0f} ms", flush=True)


if __name__ == "__main__":
    main()
