#!/usr/bin/python3
"""Peak memory of a sweep of 10^7 rows written to a path.

    PYTHONPATH=build/python bench/python_sweep_memory.py [RUNS] [GENERATIONS] [FOLDER]

sweep(path=...) writes each run's rows as it finishes and holds none of them:
the process's peak resident memory (getrusage's ru_maxrss, which counts the
interpreter, numpy and pandas too) stays the same whatever the sweep's size.
The default, 5,000 runs of 1,999 generations, makes 5,000 x 2,000 = 10^7
rows (about 400 MB of CSV; held as a DataFrame they would take 800 MB).
Prints the rows, the file's size, the time and the peak memory, then the peak
memory of importing the module alone, for scale.
"""

import os
import resource
import subprocess
import sys
import tempfile
import time

import planet_pelik


def peak_megabytes():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5000
    generations = int(sys.argv[2]) if len(sys.argv) > 2 else 1999
    folder = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="pelik-sweep-memory-")
    path = os.path.join(folder, "rows.csv")
    begin = time.perf_counter()
    planet_pelik.sweep(seed=1, runs=runs, generations=generations, path=path,
                       summary_path=os.path.join(folder, "summary.csv"))
    elapsed = time.perf_counter() - begin
    rows = runs * (generations + 1)
    size = os.path.getsize(path)
    print(f"rows {rows:,}  file {size / 1e6:.0f} MB  time {elapsed:.0f} s  peak RSS {peak_megabytes():.0f} MB")
    baseline = subprocess.run([sys.executable, "-c", "import resource, planet_pelik; "
                               "print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024)"],
                              capture_output=True, text=True, check=True).stdout
    print(f"importing planet_pelik alone: peak RSS {float(baseline):.0f} MB")
    os.remove(path)
    os.remove(os.path.join(folder, "summary.csv"))


if __name__ == "__main__":
    main()
