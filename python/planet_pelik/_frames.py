"""run() and sweep(): the runner's rows as a DataFrame, computed here or on a Dask cluster."""

import os
import warnings
from collections.abc import Callable, Iterable
from typing import Any, overload

import pandas as pd

from planet_pelik import _core, _progress

Progress = Callable[[int, int], None]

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


# A sweep written to a path returns nothing; the others return the frame.
@overload
def sweep(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS, every: int = _EVERY,
          stop_when: str = _STOP_WHEN, jobs: int | None = None, client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | bool | None = None, path: None = None,
          resume: bool = False, **parameters: int | Iterable[int]) -> pd.DataFrame: ...
@overload
def sweep(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS, every: int = _EVERY,
          stop_when: str = _STOP_WHEN, jobs: int | None = None, client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | bool | None = None, path: str | os.PathLike[str],
          resume: bool = False, **parameters: int | Iterable[int]) -> None: ...


def sweep(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS, every: int = _EVERY,
          stop_when: str = _STOP_WHEN, jobs: int | None = None, client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | bool | None = None,
          path: str | os.PathLike[str] | None = None, resume: bool = False,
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

    Without ``client``, the runs go to ``jobs`` threads (default: one per
    usable core). With a ``dask.distributed`` client they are spread over the
    cluster in chunks of ``chunk_runs`` runs (default: about four chunks per
    worker thread), each chunk retried by Dask if its worker dies, and
    ``timeout`` seconds bound the wait. ``progress=True`` shows a progress
    bar (tqdm's; a notebook's widget in a notebook); a callable
    ``progress(runs_done, runs)`` is called as runs (or chunks) finish.

    With a client and ``path``, the CSV goes to ``path`` and nothing is
    returned: workers that see the path's folder write their chunks beside
    it, the others send their rows back, and the chunks are joined in run
    order into the file. ``resume=True`` continues such a sweep after its
    client was killed, keeping the chunks it finished.
    """
    experiment = _experiment(dict(seed=seed, runs=runs, generations=generations, every=every,
                                  stop_when=stop_when), parameters)
    if client is None:
        if chunk_runs is not None or timeout is not None:
            raise TypeError("chunk_runs and timeout apply to a sweep on a cluster (client=...)")
        if path is not None or resume:
            raise NotImplementedError("path= and resume= write a sweep's CSV from a cluster (client=...)")
        with _progress.reporter(progress, experiment.run_count) as report:
            columns = experiment.rows(jobs=jobs, progress=report)
        return frame_of(experiment, columns)
    if jobs is not None:
        raise TypeError("jobs applies to a local sweep; on a cluster each worker thread runs one chunk")
    from planet_pelik import _distributed
    with _progress.reporter(progress, experiment.run_count) as report:
        if path is not None:
            _distributed.sweep_to_path(client, experiment, path, resume=resume, seed_drawn=seed is None,
                                       chunk_runs=chunk_runs, timeout=timeout, progress=report)
            return None
        if resume:
            raise TypeError("resume continues a sweep written to a path (path=...)")
        columns = _distributed.rows_on_cluster(client, experiment, chunk_runs, timeout, report)
    return frame_of(experiment, columns)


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
