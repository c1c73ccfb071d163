"""run(), sweep() and summary(): the runner's rows and summaries as DataFrames, computed here or on a Dask cluster."""

import os
import warnings
from collections.abc import Callable, Iterable
from typing import Any, Union

import numpy as np
import numpy.typing as npt
import pandas as pd

from planet_pelik import _core

Progress = Callable[[int, int], None]
# What a run starts from: a saved state or a file of cells (a path), a World
# whose cells are drawn, or rows of cells (x, y, kind, breed_timer, stomach).
Start = Union[str, "os.PathLike[str]", _core.World, npt.ArrayLike, None]

# The runner's recording defaults, read from the core rather than repeated.
_GENERATIONS = _core.DEFAULTS["generations"]
_EVERY = _core.DEFAULTS["every"]
_RUNS = _core.DEFAULTS["runs"]
_STOP_WHEN = _core.DEFAULTS["stop_when"]


def run(*, seed: int | None = None, generations: int = _GENERATIONS, every: int = _EVERY, stop_when: str = _STOP_WHEN,
        start: Start = None, **parameters: int) -> pd.DataFrame:
    """One run: the rows of ``planet-pelik-sim --seed SEED --generations G ...``.

    Parameters are keywords named like the runner's columns (``fish_pop``,
    ``fish_gestation``, ``shark_pop``, ``shark_gestation``, ``stomach_size``),
    one integer each; the others keep their defaults. ``seed=None`` draws a
    fresh seed, which the ``seed`` column reports. ``every``,
    ``stop_when`` and ``start`` are sweep()'s.
    """
    for name, value in parameters.items():
        if isinstance(value, Iterable) and not isinstance(value, (str, bytes)):
            raise TypeError(f"run() takes one integer for {name}, not {type(value).__name__}; "
                            "sweep() takes lists and ranges")
    experiment = _experiment(dict(seed=seed, runs=1, generations=generations, every=every, stop_when=stop_when,
                                  start=start), parameters)
    return frame_of(experiment, experiment.rows())


def sweep(*, seed: int | None = None, runs: int = _RUNS, generations: int = _GENERATIONS, every: int = _EVERY,
          stop_when: str = _STOP_WHEN, jobs: int | None = None, client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | None = None,
          # The runner's --summary, --first-run and --load-state.
          summary: bool = False, first_run: int = 0, start: Start = None,
          **parameters: int | Iterable[int]) -> Any:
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
    ``timeout`` seconds bound the wait. ``progress(runs_done, runs)`` is
    called as runs (or chunks) finish.

    ``summary=True`` returns a pair ``(rows, summary)``: the rows and the
    runner's ``--summary`` of the same runs, one row per run, summed up over
    every generation whatever ``every`` is (see ``summary()``).
    ``first_run=K`` computes runs K on of the same batch, numbered and
    seeded as in the whole batch, as ``--first-run K``: joined to the rows of
    runs 0..K-1, they are the rows of one call. ``start`` is the ocean the
    runs start from, as ``--load-state``: the path of a saved state (one run
    going on from it exactly, with its seed and parameters) or of a file of
    cells, a ``World`` (its cells), or rows of cells ``(x, y, kind,
    breed_timer, stomach)``; each run from drawn cells is still initialised
    with its own seed and parameters.
    """
    if not isinstance(summary, bool):
        raise TypeError(f"summary must be True or False, not {type(summary).__name__}")
    experiment = _experiment(dict(seed=seed, runs=runs, generations=generations, every=every,
                                  stop_when=stop_when, first_run=first_run, start=start), parameters)
    if client is None:
        if chunk_runs is not None or timeout is not None:
            raise TypeError("chunk_runs and timeout apply to a sweep on a cluster (client=...)")
        result = experiment.rows(jobs=jobs, progress=progress, summary=summary)
    else:
        if jobs is not None:
            raise TypeError("jobs applies to a local sweep; on a cluster each worker thread runs one chunk")
        from planet_pelik import _distributed
        result = _distributed.rows_on_cluster(client, experiment, chunk_runs, timeout, progress, summary)
    if summary:
        columns, summary_columns = result
        return frame_of(experiment, columns), summary_frame(summary_columns)
    return frame_of(experiment, result)


def summary(frame: pd.DataFrame) -> pd.DataFrame:
    """The runner's ``--summary`` of the runs in ``frame``, one row per run, in the order they come.

    The columns are the runner's (``planet_pelik._core.summary_columns()``):
    those naming the run, ``generations`` (steps taken), ``fish_extinct``
    and ``sharks_extinct`` (the first generation without that kind, ``<NA>``
    when it lived: pandas' nullable ``Int64``), the least and most of each
    kind (int64) and their means (float64, the runner's six decimals). The
    core computes them as the runner does: ``summary(frame).to_csv(index=False,
    float_format="%.6f")`` is the runner's file, byte for byte.

    The summary counts every generation, so the frame must hold every
    generation of each run (``every=1``, the default) with each run's rows
    together; otherwise ValueError. ``sweep(summary=True)`` sums up every
    generation whatever ``every`` is.
    """
    if not isinstance(frame, pd.DataFrame):
        raise TypeError(f"summary() takes a DataFrame of rows, not {type(frame).__name__}")
    missing = [name for name in _core.row_columns() if name not in frame.columns]
    if missing:
        raise ValueError(f"the frame lacks the runner's columns {', '.join(missing)}")
    columns = {}
    for name in _core.row_columns():
        values = frame[name]
        if not pd.api.types.is_integer_dtype(values.dtype) or values.isna().any():
            raise ValueError(f"column {name} must hold integers, not {values.dtype}")
        columns[name] = values.to_numpy(dtype=np.int64)
    return summary_frame(_core.summarise_rows(columns))


def summary_frame(columns: dict[str, Any]) -> pd.DataFrame:
    """The core's summary columns as a DataFrame: a (values, empty) pair becomes a nullable Int64 column."""
    return pd.DataFrame({name: pd.arrays.IntegerArray(*column) if isinstance(column, tuple) else column
                         for name, column in columns.items()}, copy=False)


def _experiment(options: dict[str, Any], parameters: dict[str, Any]) -> _core.Experiment:
    """The checked experiment; a hyphenated stop word, once checked, is warned of at the caller's line."""
    if "start_state" in parameters:  # a pickled experiment's own keyword, not a parameter
        raise TypeError(f"unknown parameter 'start_state'; the parameters are {', '.join(_core.parameter_names())}")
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
