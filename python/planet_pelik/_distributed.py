"""A sweep spread over a dask.distributed cluster, in chunks of runs.

A chunk is the runner's batch over runs [first, end) of the experiment, so
the chunks' rows, joined in order, are the local sweep's rows. Chunks are
pure: one lost with its worker is computed again, with the same result.

Each finished chunk's rows are fetched at once, while the others compute,
so that the end of a sweep waits only for the last, smallest chunk's rows. With a
path, a worker that sees the target's folder writes its chunk there and
sends back nothing but its bounds (see _chunk_files).
"""

import math
import os
import time
import warnings
from collections.abc import Callable
from typing import Any

import numpy as np

from planet_pelik import _chunk_files, _core
from planet_pelik._arguments import positive

Progress = Callable[[int, int], None]

# Chunks shrink as the sweep nears its end, to about 1/SHARE_PER_THREAD of
# what is left for each worker thread: the workers then finish within about
# one small chunk of each other even when one runs slower. No chunk exceeds
# 1/CHUNKS_PER_THREAD of one thread's share of the whole sweep, so that rows
# and progress come back in pieces.
SHARE_PER_THREAD = 2
CHUNKS_PER_THREAD = 4
# Dask spends about 5 ms of scheduler, client and worker CPU on each chunk,
# taken from the cores the runs need: 64 runs of 500 generations on two
# workers cost the client 0.09 s of CPU in 14 chunks, 0.05 s in 4. So a
# chunk holds at least this many generations of its runs (about 0.2 s of a
# core's work), which overrides the two rules above.
MIN_CHUNK_GENERATIONS = 8000
# Nor more rows than this (80 bytes each in a worker's memory), whatever
# the sweep's size: this one overrides every other.
MAX_CHUNK_ROWS = 1 << 20

# A cluster without worker threads leaves the sweep waiting: said once after
# NO_WORKERS_WAIT seconds, the workers counted every POLL seconds.
NO_WORKERS_WAIT = 5.0
POLL = 1.0


def chunk_rows(experiment: _core.Experiment, first: int, end: int, summary: bool = False,
               spatial: bool = False) -> Any:
    """On a worker: one thread per chunk, since the cluster's threads are the parallelism."""
    return experiment.rows(first, end, jobs=1, summary=summary, spatial=spatial)


def chunk_to_folder(experiment: _core.Experiment, first: int, end: int, folder: str,
                    nonce: str) -> dict[str, Any] | None:
    """On a worker: the chunk written into the shared folder (None), or its rows when this worker cannot see it."""
    if not _chunk_files.sees(folder, nonce):
        return chunk_rows(experiment, first, end)
    _chunk_files.write_chunk(folder, first, end, chunk_rows(experiment, first, end))
    return None


def chunk_bounds(runs: int, chunk_runs: int) -> list[tuple[int, int]]:
    """[first, end) of each chunk of chunk_runs runs, in run order."""
    return [(first, min(first + chunk_runs, runs)) for first in range(0, runs, chunk_runs)]


def shrinking_bounds(first: int, end: int, threads: int, smallest: int, largest: int) -> list[tuple[int, int]]:
    """[first, end) cut into chunks of smallest..largest runs that shrink towards the end."""
    bounds = []
    while first < end:
        size = min(largest, max(smallest, math.ceil((end - first) / (SHARE_PER_THREAD * threads))), end - first)
        bounds.append((first, first + size))
        first += size
    return bounds


def chunk_sizes(runs: int, generations: int, every: int, threads: int) -> tuple[int, int]:
    """The smallest and the largest chunk, in runs, of a sweep of `runs` runs on `threads` worker threads."""
    rows_per_run = generations // every + 2  # at most: the last generation too
    most = max(1, MAX_CHUNK_ROWS // rows_per_run)
    smallest = min(most, math.ceil(MIN_CHUNK_GENERATIONS / (generations + 1)))
    largest = min(most, max(smallest, math.ceil(runs / (CHUNKS_PER_THREAD * threads))))
    return smallest, largest


def plan_chunks(client: Any, experiment: _core.Experiment, gaps: list[tuple[int, int]],
                chunk_runs: int | None) -> list[tuple[int, int]]:
    """The chunks covering the gaps: chunk_runs runs each, or shrinking chunks sized for the cluster."""
    if chunk_runs is not None:
        size = positive("chunk_runs", chunk_runs)
        return [(first + a, first + b) for first, end in gaps for a, b in chunk_bounds(end - first, size)]
    threads = max(1, sum(client.nthreads().values()))
    arguments = experiment.arguments()
    smallest, largest = chunk_sizes(experiment.run_count, arguments["generations"], arguments["every"], threads)
    return [chunk for first, end in gaps for chunk in shrinking_bounds(first, end, threads, smallest, largest)]


def submit_chunks(client: Any, function: Callable[..., Any], experiment: _core.Experiment,
                  bounds: list[tuple[int, int]], *arguments: Any) -> list[Any]:
    """One future per chunk, function(experiment, first, end, *arguments), in one message to the scheduler."""
    count = len(bounds)
    return client.map(function, [experiment] * count, [first for first, _ in bounds], [end for _, end in bounds],
                      *([argument] * count for argument in arguments), pure=False)


def rows_on_cluster(client: Any, experiment: _core.Experiment, chunk_runs: int | None, timeout: float | None,
                    progress: Progress | None, summary: bool = False, spatial: bool = False) -> Any:
    """The experiment's columns, computed in chunks on the cluster and joined in run order; with
    summary or spatial, a triple of them, the summary's columns and the spatial measures' (each None
    unless asked for), as Experiment.rows gives them."""
    first, runs = experiment.first_run, experiment.run_count
    _check_timeout(timeout)
    bounds = plan_chunks(client, experiment, [(first, runs)], chunk_runs)
    futures = submit_chunks(client, chunk_rows, experiment, bounds, summary, spatial)
    chunks: list[Any] = [None] * len(bounds)

    def keep(index: int, rows: Any) -> None:
        chunks[index] = rows

    collect(client, futures, bounds, 0, runs - first, timeout, progress, keep)
    if not summary and not spatial:
        return _joined(chunks, _core.row_columns())
    bound = experiment.arguments()["max_distance"] or _core.DEFAULTS["max_distance"]
    return (_joined([rows for rows, _, _ in chunks], _core.row_columns()),
            _joined([part for _, part, _ in chunks], _core.summary_columns()) if summary else None,
            _joined([part for _, _, part in chunks], _core.spatial_columns(bound)) if spatial else None)


def _joined(chunks: list[dict[str, Any]], names: list[str]) -> dict[str, Any]:
    """Each column's chunks joined in order; a (values, empty) pair stays a pair."""
    def join(parts: list[Any]) -> Any:
        if isinstance(parts[0], tuple):
            return tuple(np.concatenate(part) for part in zip(*parts))
        return np.concatenate(parts)
    return {name: join([chunk[name] for chunk in chunks]) for name in names}


def sweep_to_path(client: Any, experiment: _core.Experiment, path: str | os.PathLike[str], *, resume: bool,
                  seed_drawn: bool, chunk_runs: int | None, timeout: float | None,
                  progress: Progress | None) -> None:
    """The sweep's CSV written to path: chunks written by the workers beside it, then joined in run order."""
    _check_timeout(timeout)
    if chunk_runs is not None:
        positive("chunk_runs", chunk_runs)  # before the chunk folder is made
    target = _chunk_files.Target(path)
    store = _chunk_files.ChunkStore.claim(target, experiment, resume=resume, seed_drawn=seed_drawn)
    experiment = store.experiment
    runs = experiment.run_count
    gaps = store.gaps()
    done = runs - sum(end - first for first, end in gaps)
    if progress is not None and done:
        progress(done, runs)
    bounds = plan_chunks(client, experiment, gaps, chunk_runs) if gaps else []
    futures = submit_chunks(client, chunk_to_folder, experiment, bounds, str(store.folder), store.nonce)

    def written(index: int, rows: dict[str, Any] | None) -> None:
        if rows is not None:  # a worker without the shared folder sent its rows
            _chunk_files.write_chunk(store.folder, *bounds[index], rows)

    collect(client, futures, bounds, done, runs, timeout, progress, written)
    store.join_into(target)


def collect(client: Any, futures: list[Any], bounds: list[tuple[int, int]], done: int, runs: int,
            timeout: float | None, progress: Progress | None, take: Callable[[int, Any], None]) -> None:
    """take(index, result) for each chunk as it finishes, in any order; the chunks cancelled on any failure.

    The client's event loop fetches each finished chunk's result by itself,
    while this thread sleeps: no round trip of this thread's per chunk.
    """
    from distributed import as_completed

    index_of = {future.key: index for index, future in enumerate(futures)}
    deadline = None if timeout is None else time.monotonic() + timeout
    idle = _WorkerWatch(client)
    finished = as_completed(futures, loop=client.loop, with_results=True)
    left = len(futures)
    try:
        while left:
            batch = _next_batch(finished, deadline, timeout)
            if not batch:
                idle.check()
                continue
            for future, result in batch:
                if future.status == "error":
                    future.result()  # raises the chunk's own exception
                index = index_of[future.key]
                take(index, result)
                done += bounds[index][1] - bounds[index][0]
            left -= len(batch)
            if progress is not None:
                progress(done, runs)
    except BaseException:
        client.cancel(futures)
        raise


def _next_batch(finished: Any, deadline: float | None, timeout: float | None) -> list[tuple[Any, Any]]:
    """The chunks finished since the last call, waiting at most POLL seconds for one; a failed chunk's error raised."""
    remaining = math.inf if deadline is None else deadline - time.monotonic()
    if remaining <= 0:
        raise TimeoutError(f"the sweep did not finish within {timeout} s on the cluster")
    # The loop puts a result in the queue, then notifies under this condition:
    # checked under it, no notice is missed.
    with finished.thread_condition:
        if not finished.has_ready():
            finished.thread_condition.wait(min(remaining, POLL))
    return list(finished.next_batch(block=False))


class _WorkerWatch:
    """Warns, once, when the cluster has had no worker thread for NO_WORKERS_WAIT seconds."""

    def __init__(self, client: Any) -> None:
        self.client = client
        self.since: float | None = None
        self.warned = False

    def check(self) -> None:
        """Called by collect(), from a call of sweep(): the warning names the caller's line."""
        if self.warned:
            return
        if sum(self.client.nthreads().values()) > 0:
            self.since = None
            return
        now = time.monotonic()
        self.since = now if self.since is None else self.since
        if now - self.since >= NO_WORKERS_WAIT:
            self.warned = True
            warnings.warn(f"the Dask cluster at {self.client.scheduler.address} has had no workers for "
                          f"{now - self.since:.0f} s: the sweep waits until a worker joins "
                          "(start dask-worker, or scale the cluster)", RuntimeWarning, stacklevel=5)


def _check_timeout(timeout: float | None) -> None:
    if timeout is not None and not timeout > 0:
        raise ValueError(f"timeout must be a positive number of seconds, got {timeout!r}")
