#!/usr/bin/python3
"""World.step(1000) from Python against the same 1,000 generations in C++.

    PYTHONPATH=build/python bench/python_step_bench.py build/bench/pelik_step_run_bench [ROUNDS]

Both step the world of seed 11 with the default parameters, just filled,
through the same 1,000 generations. Each round times the Python steps
(median of 15) and then the C++ benchmark (median of 15 repetitions), each
in a fresh process: on this virtual machine a process runs in one of two
speed modes, drawn at its start, so rounds sample both for both. Rounds
alternate, so that a busy spell of a shared machine falls on both. Prints
each round's medians, their ratio, and the medians over all rounds.
"""

import json
import statistics
import subprocess
import sys
import time

import planet_pelik

REPEATS = 15
# Rounds within this factor of the fastest ran in the fast mode.
MODE_GAP = 1.15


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
    output = subprocess.run([program, "--benchmark_filter=^BM_Step1000FromStart/",
                             f"--benchmark_repetitions={REPEATS}", "--benchmark_format=json"],
                            check=True, capture_output=True, text=True).stdout
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            return entry["real_time"] / 1000  # milliseconds to seconds
    raise RuntimeError("the benchmark reported no median")


def python_median_in_new_process():
    output = subprocess.run([sys.executable, __file__, "--python-only"], check=True, capture_output=True,
                            text=True).stdout
    return float(output)


def main():
    if sys.argv[1] == "--python-only":
        print(python_median())
        return
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    pythons, cpps = [], []
    for round_number in range(rounds):
        python, cpp = python_median_in_new_process(), cpp_median(program)
        pythons.append(python)
        cpps.append(cpp)
        print(f"round {round_number + 1}: Python {python * 1e3:.2f} ms, C++ {cpp * 1e3:.2f} ms, "
              f"Python / C++ = {python / cpp:.3f}", flush=True)
    python, cpp = statistics.median(pythons), statistics.median(cpps)
    print(f"medians: Python {python * 1e3:.2f} ms, C++ {cpp * 1e3:.2f} ms, Python / C++ = {python / cpp:.3f}")
    # A process in the slow mode is 30-45 % slower throughout: compare like with like.
    fastest = min(pythons + cpps)
    for mode, inside in (("fast", lambda t: t < fastest * MODE_GAP), ("slow", lambda t: t >= fastest * MODE_GAP)):
        python_times, cpp_times = [t for t in pythons if inside(t)], [t for t in cpps if inside(t)]
        if python_times and cpp_times:
            python, cpp = statistics.median(python_times), statistics.median(cpp_times)
            print(f"{mode} mode: Python {python * 1e3:.2f} ms ({len(python_times)} rounds), C++ {cpp * 1e3:.2f} ms "
                  f"({len(cpp_times)} rounds), Python / C++ = {python / cpp:.3f}")


if __name__ == "__main__":
    main()
