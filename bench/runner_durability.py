#!/usr/bin/python3
"""What keeping a batch's finished runs durable costs: the same batch with and without progress files.

    bench/runner_durability.py PLANET_PELIK_SIM [BASELINE_SIM] [ROUNDS] [RUNS] [GENERATIONS]

A batch whose rows go to a file (--csv rows.csv --summary summary.csv) keeps
every finished run in a progress file beside each, forced to disk every two
seconds, and writes the files whole at the end. It is timed against the same
command run by BASELINE_SIM, a build from before progress files (build one
from an earlier commit with `git archive`), or, when "-" is given, against
the same batch with its rows on standard output redirected to a file, which
keeps nothing (its summary still goes to a file). All write the same bytes.
The two alternate ROUNDS times (default 7), so that a change in the
machine's load weighs on both alike; prints the median wall and CPU time of
each and the cost of durability as a share of the batch's time.
"""

import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, out):
    """Wall and CPU seconds (user + system) of one run of the command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    begin = time.perf_counter()
    subprocess.run(command, stdout=out, check=True)
    wall = time.perf_counter() - begin
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    program = sys.argv[1]
    baseline = sys.argv[2] if len(sys.argv) > 2 else "-"
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    runs = sys.argv[4] if len(sys.argv) > 4 else "64"
    generations = sys.argv[5] if len(sys.argv) > 5 else "500"
    folder = tempfile.mkdtemp(prefix="pelik-durability-")
    batch = [program, "--seed", "1", "--runs", runs, "--generations", generations, "--jobs", "2"]
    durable = batch + ["--csv", os.path.join(folder, "rows.csv"), "--summary", os.path.join(folder, "summary.csv")]
    streamed = batch + ["--csv", "-", "--summary", os.path.join(folder, "streamed-summary.csv")]
    if baseline != "-":
        streamed = [baseline] + batch[1:] + ["--csv", os.path.join(folder, "streamed.csv"), "--summary",
                                             os.path.join(folder, "streamed-summary.csv")]
    times: dict[str, list[tuple[float, float]]] = {"durable": [], "streamed": []}
    for _ in range(rounds):
        times["durable"].append(timed(durable, subprocess.DEVNULL))
        with open(os.path.join(folder, "streamed.csv") if baseline == "-" else os.devnull, "wb") as out:
            times["streamed"].append(timed(streamed, out))
    with open(os.path.join(folder, "rows.csv"), "rb") as a, open(os.path.join(folder, "streamed.csv"), "rb") as b:
        assert a.read() == b.read(), "the two batches wrote different rows"
    medians = {name: (statistics.median(t[0] for t in runs_), statistics.median(t[1] for t in runs_))
               for name, runs_ in times.items()}
    print(f"batch: --runs {runs} --generations {generations} --jobs 2, {rounds} rounds each, alternating;"
          f" without durability: {'rows on standard output' if baseline == '-' else baseline}")
    for name, (wall, cpu) in medians.items():
        print(f"{'durable' if name == 'durable' else 'without':9s} wall {wall:7.3f} s   cpu {cpu:7.3f} s")
    wall_cost = medians["durable"][0] / medians["streamed"][0] - 1
    cpu_cost = medians["durable"][1] / medians["streamed"][1] - 1
    print(f"durability costs {wall_cost:+.1%} of the wall time, {cpu_cost:+.1%} of the CPU time")
    for name in ("rows.csv", "summary.csv", "streamed.csv", "streamed-summary.csv"):
        os.remove(os.path.join(folder, name))
    os.rmdir(folder)


if __name__ == "__main__":
    main()
