#!/usr/bin/python3
"""World.step(1000) from Python against the same 1,000 generations in C++.

    PYTHONPATH=build/python bench/python_step_bench.py build/bench/pelik_step_run_bench [ROUNDS]

Both step the world of seed 11 with the default parameters, just filled,
through the same 1,000 generations. Each round times the Python steps
(median of 15) and then the C++ benchmark in a fresh process (median of 15
repetitions); rounds alternate, so that a busy spell of a shared machine
falls on both. Prints each round's medians and their ratio.
"""

import json
import statistics
import subprocess
import sys
import time

import planet_pelik

REPEATS = 15


def python_median():
    world = planet_pelik.World(seed=11)
    world.put_in_fish()
    world.put_in_sharks()
    start = world.save_state()
    times = []
    for _ in range(REPEATS):
        world.load_state(start)
        begin = time.perf_counter()
        world.step(1000)
        times.append(time.perf_counter() - begin)
    return statistics.median(times)


def cpp_median(program):
    output = subprocess.run([program, f"--benchmark_repetitions={REPEATS}", "--benchmark_format=json"],
                            check=True, capture_output=True, text=True).stdout
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            return entry["real_time"] / 1000  # milliseconds to seconds
    raise RuntimeError("the benchmark reported no median")


def main():
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for round_number in range(rounds):
        python, cpp = python_median(), cpp_median(program)
        print(f"round {round_number + 1}: Python {python * 1e3:.2f} ms, C++ {cpp * 1e3:.2f} ms, "
              f"Python / C++ = {python / cpp:.3f}", flush=True)


if __name__ == "__main__":
    main()
