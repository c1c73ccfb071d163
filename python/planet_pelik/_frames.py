"""run() and sweep(): the runner's rows as a DataFrame, computed here or on a Dask cluster."""

import os
import warnings
from collections.abc import Callable, Iterable, Iterator
from typing import Any, Literal, overload

import pandas as pd

from planet_pelik import _core

Progress = Callable[[int, int], None]
Path = str | os.PathLike[str]

SweepInterrupted = _core.SweepInterrupted

# The runner's recording defaults, read from the core rather than repeated.
_GENERATIONS = _core.DEFAULTS["generations"]
_EVERY = _core.DEFAULTS["every"]
_RUNS = _core.DEFAULTS["runs"]
_STOP_WHEN = _core.DEFAULTS["stop_when"]


def run(*, seed: int | None = None, generations: int = _GENERATIONS, every: int = _EVERY, stop_when: str = _STOP_WHEN,
        **parameters: int) -> pd.DataFrame:
    """One run: the rows of ``planet-pelik-sim --seed SEED --generations G ...``.

    Parameters are keywords named like the runner's columns (``fish_pop``,
    ``fish_gestation``, ``shark_pop``, ``shark_gestation``, ``stomach_size``),
    one integer each; the others keep their defaults. ``seed=None`` draws a
    fresh seed, which the ``seed`` column reports. ``every`` and
    ``stop_when`` are sweep()'s.
    """
    for name, value in parameters.items():
        if isinstance(value, Iterable) and not isinstance(value, (str, bytes)):
            raise TypeError(f"run() takes one integer for {name}, not {type(value).__name__}; "
                            "sweep() takes lists and ranges")
    experiment = _experiment(dict(seed=seed, runs=1, generations=generations, every=every, stop_when=stop_when),
                             parameters)
    return frame_of(experiment, experiment.rows())


@overload
def sweep(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS, every: int = _EVERY,
          stop_when: str = _STOP_WHEN, jobs: int | None = None, client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | None = None, path: None = None,
          summary_path: None = None, resume: Literal[False] = False,
          **parameters: int | Iterable[int]) -> pd.DataFrame: ...


@overload
def sweep(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS, every: int = _EVERY,
          stop_when: str = _STOP_WHEN, jobs: int | None = None, client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | None = None, path: Path,
          summary_path: Path | None = None, resume: bool = False, **parameters: int | Iterable[int]) -> None: ...


def sweep(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS, every: int = _EVERY,
          stop_when: str = _STOP_WHEN, jobs: int | None = None, client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | None = None, path: Path | None = None,
          summary_path: Path | None = None, resume: bool = False,
          **parameters: int | Iterable[int]) -> pd.DataFrame | None:
    """Every combination of the parameters' values, each repeated ``runs`` times.

    The runner's batch, with its options as keywords: a parameter takes one
    integer or a list, tuple, range or array of them (``fish_gestation=[3, 6]``,
    ``shark_pop=range(10, 31, 10)``); ``every``; ``stop_when`` (one of
    ``planet_pelik._core.STOP_WHEN_WORDS``: 'never', 'fish_extinct', ...; the runner's
    hyphenated words still work, with a DeprecationWarning). Repetition k of
    every point uses the seed ``seed + k``. The DataFrame holds the runner's
    columns, as int64, in its run order: ``frame.to_csv(index=False)`` writes
    the bytes ``planet-pelik-sim --csv`` writes.

    With ``path`` (and optionally ``summary_path``), the rows go to that file
    as runs finish, in run order, exactly as ``planet-pelik-sim --csv PATH
    --summary SUMMARY`` writes them, and sweep() returns None: no row is held
    in memory, whatever the sweep's size (read the file back, or use
    sweep_chunks(), to look at them). The files are written beside their
    names and put in place once whole; meanwhile the finished runs are kept
    in ``PATH.planet-pelik-progress``, so that after Ctrl-C or a killed
    process the same call with ``resume=True`` goes on from them and writes
    the same bytes as an uninterrupted sweep (``resume=True`` with no
    progress file starts from the first run; one of another sweep raises
    ValueError).

    Ctrl-C raises SweepInterrupted, a KeyboardInterrupt whose ``frame``
    holds the rows of the runs that finished (None with a path) and whose
    ``runs_done`` counts them.

    Without ``client``, the runs go to ``jobs`` threads (default: one per
    usable core). With a ``dask.distributed`` client they are spread over the
    cluster in chunks of ``chunk_runs`` runs (default: about four chunks per
    worker thread), each chunk retried by Dask if its worker dies, and
    ``timeout`` seconds bound the wait. ``progress(runs_done, runs)`` is
    called as runs (or chunks) finish.
    """
    experiment = _experiment(dict(seed=seed, runs=runs, generations=generations, every=every,
                                  stop_when=stop_when), parameters)
    if path is None and (summary_path is not None or resume):
        raise TypeError("summary_path and resume apply to a sweep written to a file (path=...)")
    if client is None:
        if chunk_runs is not None or timeout is not None:
            raise TypeError("chunk_runs and timeout apply to a sweep on a cluster (client=...)")
        if path is not None:
            experiment.write(path, summary_path, jobs=jobs, progress=progress, resume=resume)
            return None
        try:
            columns = experiment.rows(jobs=jobs, progress=progress)
        except SweepInterrupted as interrupted:
            interrupted.frame = frame_of(experiment, interrupted.rows or {})
            del interrupted.rows
            raise
    else:
        if jobs is not None:
            raise TypeError("jobs applies to a local sweep; on a cluster each worker thread runs one chunk")
        if path is not None:
            raise TypeError("path applies to a local sweep")
        from planet_pelik import _distributed
        columns = _distributed.rows_on_cluster(client, experiment, chunk_runs, timeout, progress)
    return frame_of(experiment, columns)


def sweep_chunks(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS,
                 every: int = _EVERY, stop_when: str = _STOP_WHEN, jobs: int | None = None,
                 chunk_runs: int | None = None, **parameters: int | Iterable[int]) -> Iterator[pd.DataFrame]:
    """sweep()'s rows in pieces: a DataFrame per ``chunk_runs`` runs, in run order.

    The same keywords and the same rows as sweep(): the chunks, concatenated,
    are sweep()'s frame. Each chunk's runs go to ``jobs`` threads; only one
    chunk is held at a time, so memory stays bounded whatever the sweep's
    size. ``chunk_runs`` defaults to about 64 runs per thread. The seed is
    drawn once, before the first chunk, when None is given.
    """
    experiment = _experiment(dict(seed=seed, runs=runs, generations=generations, every=every,
                                  stop_when=stop_when), parameters)
    if chunk_runs is None:
        chunk_runs = 64 * (jobs or os.cpu_count() or 1)
    if chunk_runs < 1:
        raise ValueError(f"chunk_runs must be at least 1, got {chunk_runs}")
    total = experiment.run_count
    for first in range(0, total, chunk_runs):
        yield frame_of(experiment, experiment.rows(first, min(first + chunk_runs, total), jobs=jobs))


def _experiment(options: dict[str, Any], parameters: dict[str, Any]) -> _core.Experiment:
    """The checked experiment; a hyphenated stop word, once checked, is warned of at the caller's line."""
    experiment = _core.Experiment(**options, **parameters)
    stop_when = options["stop_when"]
    if "-" in stop_when:
        warnings.warn(f"stop_when={stop_when!r} is deprecated; use {stop_when.replace('-', '_')!r}",
                      DeprecationWarning, stacklevel=3)
    return experiment


def frame_of(experiment: _core.Experiment, columns: dict[str, Any]) -> pd.DataFrame:
    """The rows as a DataFrame, carrying the runner's plot title for the plotting helper."""
    frame = pd.DataFrame(columns, copy=False)
    frame.attrs["title"] = experiment.title
    return frame
