"""A sweep spread over a dask.distributed cluster, in chunks of runs.

A chunk is the runner's batch over runs [first, end) of the experiment, so
the chunks' rows, joined in order, are the local sweep's rows. Chunks are
pure: one lost with its worker is computed again, with the same result.
"""

import math
import operator
import time
from collections.abc import Callable
from typing import Any

import numpy as np

from planet_pelik import _core

# Enough chunks per worker thread to even out runs of unequal cost, few
# enough that the scheduler's cost per task stays small.
CHUNKS_PER_THREAD = 4


def chunk_rows(experiment: _core.Experiment, first: int, end: int, summary: bool = False) -> Any:
    """On a worker: one thread per chunk, since the cluster's threads are the parallelism."""
    return experiment.rows(first, end, jobs=1, summary=summary)


def chunk_bounds(runs: int, chunk_runs: int, first_run: int = 0) -> list[tuple[int, int]]:
    """[first, end) of each chunk, in run order."""
    return [(first, min(first + chunk_runs, runs)) for first in range(first_run, runs, chunk_runs)]


def default_chunk_runs(client: Any, runs: int) -> int:
    """About CHUNKS_PER_THREAD chunks for each of the cluster's threads."""
    threads = max(1, sum(client.nthreads().values()))
    return max(1, math.ceil(runs / (CHUNKS_PER_THREAD * threads)))


def rows_on_cluster(client: Any, experiment: _core.Experiment, chunk_runs: int | None, timeout: float | None,
                    progress: Callable[[int, int], None] | None, summary: bool = False) -> Any:
    """The experiment's columns, computed in chunks on the cluster and joined in run order; with
    summary, a pair of them and the summary's columns, as Experiment.rows gives them."""
    runs = experiment.run_count - experiment.first_run
    size = default_chunk_runs(client, runs) if chunk_runs is None else _positive("chunk_runs", chunk_runs)
    if timeout is not None and not timeout > 0:
        raise ValueError(f"timeout must be a positive number of seconds, got {timeout!r}")
    bounds = chunk_bounds(experiment.run_count, size, experiment.first_run)
    futures = [client.submit(chunk_rows, experiment, first, end, summary, pure=False) for first, end in bounds]
    try:
        _wait_for(futures, bounds, runs, timeout, progress)
        chunks = client.gather(futures)
    except BaseException:
        client.cancel(futures)
        raise
    if not summary:
        return _joined(chunks, _core.row_columns())
    return (_joined([rows for rows, _ in chunks], _core.row_columns()),
            _joined([summaries for _, summaries in chunks], _core.summary_columns()))


def _joined(chunks: list[dict[str, Any]], names: list[str]) -> dict[str, Any]:
    """Each column's chunks joined in order; a (values, empty) pair stays a pair."""
    def join(parts: list[Any]) -> Any:
        if isinstance(parts[0], tuple):
            return tuple(np.concatenate(part) for part in zip(*parts))
        return np.concatenate(parts)
    return {name: join([chunk[name] for chunk in chunks]) for name in names}


def _positive(name: str, value: Any) -> int:
    if isinstance(value, bool) or not hasattr(type(value), "__index__"):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    if operator.index(value) < 1:
        raise ValueError(f"{name} must be at least 1, got {value!r}")
    return operator.index(value)


def _wait_for(futures: list[Any], bounds: list[tuple[int, int]], runs: int, timeout: float | None,
              progress: Callable[[int, int], None] | None) -> None:
    from distributed import wait

    size_of = {future.key: end - first for future, (first, end) in zip(futures, bounds)}
    deadline = None if timeout is None else time.monotonic() + timeout
    pending, done = set(futures), 0
    while pending:
        remaining = None if deadline is None else max(0.0, deadline - time.monotonic())
        try:
            finished, pending = wait(pending, timeout=remaining, return_when="FIRST_COMPLETED")
        except TimeoutError:
            raise TimeoutError(f"the sweep did not finish within {timeout} s on the cluster") from None
        if any(future.status == "error" for future in finished):
            return  # gather raises the chunk's own exception
        done += sum(size_of[future.key] for future in finished)
        if progress is not None:
            progress(done, runs)
