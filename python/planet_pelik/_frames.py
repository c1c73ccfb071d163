"""run(), sweep() and summary(): the runner's rows and summaries as DataFrames, computed here or on a Dask cluster."""

import os
import warnings
from collections.abc import Callable, Iterable, Iterator, Mapping
from typing import Any, Literal, TypeAlias, Union, overload

import numpy as np
import numpy.typing as npt
import pandas as pd

from planet_pelik import _core, _progress
from planet_pelik._arguments import positive

Progress = Callable[[int, int], None]
Path = str | os.PathLike[str]

SweepInterrupted = _core.SweepInterrupted

# What a run starts from: a saved state or a file of cells (a path), a World
# whose cells are drawn, or rows of cells (x, y, kind, breed_timer, stomach).
Start = Union[str, "os.PathLike[str]", _core.World, npt.ArrayLike, None]

# The runner's recording defaults, read from the core rather than repeated.
_GENERATIONS = _core.DEFAULTS["generations"]
_EVERY = _core.DEFAULTS["every"]
_RUNS = _core.DEFAULTS["runs"]
_STOP_WHEN = _core.DEFAULTS["stop_when"]


class _Left:
    """A keyword left out of a call: an experiment file's value, else this default, which help() shows."""

    def __init__(self, value: Any) -> None:
        self.value = value

    def __repr__(self) -> str:
        return repr(self.value)


def _left(value: Any) -> Any:
    """The default of a keyword that an experiment file may give, typed as the keyword is."""
    return _Left(value)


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


Points: TypeAlias = pd.DataFrame | Iterable[Mapping[str, int]] | str | os.PathLike[str]


# What sweep() returns hangs on three keywords: with a path the rows go to
# the file and None comes back; summary=True adds the summary beside the
# rows, spatial=True the spatial measures after them.
@overload
def sweep(*, experiment: Path | None = ..., seed: int | None = ..., runs: int = ..., generations: int = ...,
          every: int = ..., stop_when: str = ..., transient: int | None = ..., max_distance: int | None = ...,
          points: Points | None = ..., jobs: int | None = ..., client: Any = ..., chunk_runs: int | None = ...,
          timeout: float | None = ..., progress: Progress | bool | None = ...,
          path: None = ..., summary_path: None = ...,
          resume: Literal[False] = ..., summary: Literal[False] = ..., spatial: Literal[False] = ...,
          first_run: int = ..., start: Start = ..., **parameters: int | Iterable[int]) -> pd.DataFrame: ...


@overload
def sweep(*, experiment: Path | None = ..., seed: int | None = ..., runs: int = ..., generations: int = ...,
          every: int = ..., stop_when: str = ..., transient: int | None = ..., max_distance: int | None = ...,
          points: Points | None = ..., jobs: int | None = ..., client: Any = ..., chunk_runs: int | None = ...,
          timeout: float | None = ..., progress: Progress | bool | None = ...,
          path: None = ..., summary_path: None = ...,
          resume: Literal[False] = ..., summary: Literal[True], spatial: Literal[False] = ..., first_run: int = ...,
          start: Start = ..., **parameters: int | Iterable[int]) -> tuple[pd.DataFrame, pd.DataFrame]: ...


@overload
def sweep(*, experiment: Path | None = ..., seed: int | None = ..., runs: int = ..., generations: int = ...,
          every: int = ..., stop_when: str = ..., transient: int | None = ..., max_distance: int | None = ...,
          points: Points | None = ..., jobs: int | None = ..., client: Any = ..., chunk_runs: int | None = ...,
          timeout: float | None = ..., progress: Progress | bool | None = ...,
          path: None = ..., summary_path: None = ...,
          resume: Literal[False] = ..., summary: Literal[False] = ..., spatial: Literal[True], first_run: int = ...,
          start: Start = ..., **parameters: int | Iterable[int]) -> tuple[pd.DataFrame, pd.DataFrame]: ...


@overload
def sweep(*, experiment: Path | None = ..., seed: int | None = ..., runs: int = ..., generations: int = ...,
          every: int = ..., stop_when: str = ..., transient: int | None = ..., max_distance: int | None = ...,
          points: Points | None = ..., jobs: int | None = ..., client: Any = ..., chunk_runs: int | None = ...,
          timeout: float | None = ..., progress: Progress | bool | None = ...,
          path: None = ..., summary_path: None = ...,
          resume: Literal[False] = ..., summary: Literal[True], spatial: Literal[True], first_run: int = ...,
          start: Start = ..., **parameters: int | Iterable[int]) -> tuple[pd.DataFrame, pd.DataFrame, pd.DataFrame]: ...


@overload
def sweep(*, experiment: Path | None = ..., seed: int | None = ..., runs: int = ..., generations: int = ...,
          every: int = ..., stop_when: str = ..., transient: int | None = ..., max_distance: int | None = ...,
          points: Points | None = ..., jobs: int | None = ..., client: Any = ..., chunk_runs: int | None = ...,
          timeout: float | None = ..., progress: Progress | bool | None = ...,
          path: Path, summary_path: Path | None = ..., resume: bool = ...,
          summary: Literal[False] = ..., spatial: Literal[False] = ..., first_run: int = ..., start: Start = ...,
          **parameters: int | Iterable[int]) -> None: ...


def sweep(*, experiment: Path | None = None, seed: int | None = _left(None),
          runs: int = _left(_RUNS), generations: int = _left(_GENERATIONS), every: int = _left(_EVERY),
          stop_when: str = _left(_STOP_WHEN), transient: int | None = _left(None),
          max_distance: int | None = _left(None), points: Points | None = _left(None),
          jobs: int | None = _left(None), client: Any = None, chunk_runs: int | None = None,
          timeout: float | None = None, progress: Progress | bool | None = None,
          # Writing to files as runs finish, resumable:
          path: Path | None = None, summary_path: Path | None = None, resume: bool = False,
          # The runner's --summary, --spatial, --first-run and --load-state.
          summary: bool = False, spatial: bool = False, first_run: int = _left(0), start: Start = None,
          **parameters: int | Iterable[int]) -> pd.DataFrame | tuple[pd.DataFrame, ...] | None:
    """Every combination of the parameters' values, each repeated ``runs`` times.

    The runner's batch, with its options as keywords: a parameter takes one
    integer or a list, tuple, range or array of them (``fish_gestation=[3, 6]``,
    ``shark_pop=range(10, 31, 10)``); ``every``; ``stop_when`` (one of
    ``planet_pelik._core.STOP_WHEN_WORDS``: 'never', 'fish_extinct', ...; the runner's
    hyphenated words still work, with a DeprecationWarning). Repetition k of
    every point uses the seed ``seed + k``. The DataFrame holds the runner's
    columns, as int64, in its run order: ``frame.to_csv(index=False)`` writes
    the bytes ``planet-pelik-sim --csv`` writes.

    ``points`` lists the points one by one, in place of the combinations:
    a DataFrame whose columns name parameters and whose rows are points (as
    ``planet_pelik.designs`` makes them), a list of dicts naming the same
    parameters, or the path of a points file. The runs are those of ``planet-pelik-sim --points FILE``:
    run k is repetition ``k % runs`` of point ``k // runs``. Parameters the
    points do not name take their keyword's one value or the default.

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
    ``timeout`` seconds bound the wait. ``progress=True`` shows a progress
    bar (tqdm's; a notebook's widget in a notebook); a callable
    ``progress(runs_done, runs)`` is called as runs (or chunks) finish.

    With a client and ``path``, the CSV goes to ``path`` and nothing is
    returned: workers that see the path's folder write their chunks beside
    it, the others send their rows back, and the chunks are joined in run
    order into the file. ``resume=True`` continues such a sweep after its
    client was killed, keeping the chunks it finished.

    ``experiment`` names a TOML experiment file, as ``planet-pelik-sim
    --experiment`` reads it (docs/file-formats.md): its keys give the
    keywords left out of the call, and the keywords given override them. The
    file's output files are the runner's; the rows come back as the frame.

    ``summary=True`` returns a pair ``(rows, summary)``: the rows and the
    runner's ``--summary`` of the same runs, one row per run, summed up over
    every generation whatever ``every`` is (see ``summary()``), its time
    measures over the generations after the first ``transient`` ones of each
    run (default: a quarter of ``generations``). ``spatial=True`` adds, after
    the rows and any summary, the runner's ``--spatial`` of the runs: one row
    per run and recorded generation, the pair correlations up to
    ``max_distance`` (default ``_core.DEFAULTS["max_distance"]``).
    ``first_run=K`` computes runs K on of the same batch, numbered and
    seeded as in the whole batch, as ``--first-run K``: joined to the rows of
    runs 0..K-1, they are the rows of one call. ``start`` is the ocean the
    runs start from, as ``--load-state``: the path of a saved state (one run
    going on from it exactly, with its seed and parameters) or of a file of
    cells, a ``World`` (its cells), or rows of cells ``(x, y, kind,
    breed_timer, stomach)``; each run from drawn cells is still initialised
    with its own seed and parameters.
    """
    for name, value in (("summary", summary), ("spatial", spatial)):
        if not isinstance(value, bool):
            raise TypeError(f"{name} must be True or False, not {type(value).__name__}")
    given: dict[str, Any] = dict(seed=seed, runs=runs, generations=generations, every=every, stop_when=stop_when,
                                 transient=transient, max_distance=max_distance, points=points, jobs=jobs,
                                 first_run=first_run)
    batch, jobs, seed_drawn = _batch(experiment, given, parameters, start, on_cluster=client is not None)
    if path is None and (summary_path is not None or resume):
        raise TypeError("summary_path and resume apply to a sweep written to a file (path=...)")
    if path is not None and summary:
        raise TypeError("summary=True returns the summary; with path=, give summary_path= instead")
    if path is not None and spatial:
        raise TypeError("spatial=True returns the spatial measures beside the rows; leave out path=")
    if client is None:
        if chunk_runs is not None or timeout is not None:
            raise TypeError("chunk_runs and timeout apply to a sweep on a cluster (client=...)")
        with _progress.reporter(progress, batch.run_count - batch.first_run) as report:
            if path is not None:
                batch.write(path, summary_path, jobs=jobs, progress=report, resume=resume)
                return None
            try:
                result = batch.rows(jobs=jobs, progress=report, summary=summary, spatial=spatial)
            except SweepInterrupted as interrupted:
                interrupted.frame = frame_of(batch, interrupted.rows or {})
                del interrupted.rows
                raise
    else:
        if jobs is not None:
            raise TypeError("jobs applies to a local sweep; on a cluster each worker thread runs one chunk")
        if summary_path is not None:
            raise TypeError("summary_path applies to a local sweep; a sweep on a cluster writes its rows")
        from planet_pelik import _distributed
        with _progress.reporter(progress, batch.run_count - batch.first_run) as report:
            if path is not None:
                if batch.first_run:
                    raise ValueError("first_run applies to a sweep returned as rows: leave out path=")
                _distributed.sweep_to_path(client, batch, path, resume=resume, seed_drawn=seed_drawn,
                                           chunk_runs=chunk_runs, timeout=timeout, progress=report)
                return None
            result = _distributed.rows_on_cluster(client, batch, chunk_runs, timeout, report, summary, spatial)
    if not summary and not spatial:
        return frame_of(batch, result)
    columns, summary_columns, spatial_columns = result
    frames = [frame_of(batch, columns)]
    if summary:
        frames.append(summary_frame(summary_columns))
    if spatial:
        frames.append(summary_frame(spatial_columns))
    return tuple(frames)


def point_summary(frame: pd.DataFrame, runs: int | None = None) -> pd.DataFrame:
    """What each point found over its runs: ``planet-pelik-sim --point-summary``'s rows.

    ``frame`` holds the runner's columns, as sweep() returns them or
    ``pandas.read_csv`` reads the runner's CSV; ``runs`` is the number of
    repetitions of each point (default: the one sweep() recorded in
    ``frame.attrs``). The core that writes the runner's file computes it, so
    the numbers are the file's. It is computed from the rows the frame
    holds: with ``every=1`` (the default) those are every generation, and
    the result is the runner's; with ``every`` above 1 the means and the
    generations of extinction are those of the recorded generations.
    """
    if runs is None:
        runs = frame.attrs.get("runs")
        if runs is None:
            raise ValueError("point_summary() needs runs= for a frame that sweep() did not make")
    columns = {name: frame[name].to_numpy(dtype=float) for name in _core.row_columns() if name in frame}
    return summary_frame(_core.point_summary_of_rows(columns, runs))


def _point_columns(points: Points | None) -> dict[str, list[int]] | None:
    """The points as a dict of columns, as the core takes them; None stays None."""
    if points is None:
        return None
    if isinstance(points, (str, os.PathLike)):
        # Read by the runner's own reader, so that a file gives its verdict.
        return _core.read_points_file(points)
    if isinstance(points, pd.DataFrame):
        return {str(name): points[name].tolist() for name in points.columns}
    if isinstance(points, (Mapping, bytes)) or not isinstance(points, Iterable):
        raise TypeError(f"points must be a DataFrame, a list of dicts or a path, not {type(points).__name__}")
    rows = list(points)
    if not rows:
        raise ValueError("points holds no points")
    names = list(rows[0]) if isinstance(rows[0], Mapping) else []
    for index, row in enumerate(rows):
        if not isinstance(row, Mapping):
            raise TypeError(f"point {index} is a {type(row).__name__}, not a dict")
        if sorted(row) != sorted(names):
            raise ValueError(f"point {index} names {sorted(row)}, point 0 names {sorted(names)}")
    return {str(name): [row[name] for row in rows] for name in names}


def sweep_chunks(*, experiment: Path | None = None, seed: int | None = _left(None), runs: int = _left(_RUNS),
                 generations: int = _left(_GENERATIONS), every: int = _left(_EVERY), stop_when: str = _left(_STOP_WHEN),
                 transient: int | None = _left(None), max_distance: int | None = _left(None),
                 points: Points | None = _left(None), jobs: int | None = _left(None), first_run: int = _left(0),
                 start: Start = None, chunk_runs: int | None = None,
                 **parameters: int | Iterable[int]) -> Iterator[pd.DataFrame]:
    """sweep()'s rows in pieces: a DataFrame per ``chunk_runs`` runs, in run order.

    The same keywords and the same rows as a local sweep() (``experiment``,
    ``points``, ``first_run`` and ``start`` included): the chunks,
    concatenated, are sweep()'s frame. Each chunk's runs go to ``jobs``
    threads; only one chunk is held at a time, so memory stays bounded
    whatever the sweep's size. ``chunk_runs`` defaults to about 64 runs per
    thread. The keywords are checked, and a seed drawn when None is given,
    by the call itself, before the first chunk.
    """
    given: dict[str, Any] = dict(seed=seed, runs=runs, generations=generations, every=every, stop_when=stop_when,
                                 transient=transient, max_distance=max_distance, points=points, jobs=jobs,
                                 first_run=first_run)
    batch, jobs, _ = _batch(experiment, given, parameters, start)
    if chunk_runs is None:
        chunk_runs = 64 * (jobs or os.cpu_count() or 1)
    return _chunks_of(batch, positive("chunk_runs", chunk_runs), jobs)


def _chunks_of(batch: _core.Experiment, chunk_runs: int, jobs: int | None) -> Iterator[pd.DataFrame]:
    total = batch.run_count
    for first in range(batch.first_run, total, chunk_runs):
        yield frame_of(batch, batch.rows(first, min(first + chunk_runs, total), jobs=jobs))


def summary(frame: pd.DataFrame, transient: int | None = None) -> pd.DataFrame:
    """The runner's ``--summary`` of the runs in ``frame``, one row per run, in the order they come.

    The columns are the runner's (``planet_pelik._core.summary_columns()``):
    those naming the run, ``generations`` (steps taken), ``fish_extinct``
    and ``sharks_extinct`` (the first generation without that kind, ``<NA>``
    when it lived: pandas' nullable ``Int64``), the least and most of each
    kind (int64) and their means (float64, the runner's six decimals), then
    the time measures over each run's generations after its first
    ``transient`` (float64, NaN where nothing was measured; ``sharks_lag`` a
    nullable ``Int64``): each kind's ``_late_mean``, ``_late_sd``, ``_cv``,
    ``_period`` and ``_power``, and ``sharks_lag`` with its
    ``lag_correlation`` (docs/measures.md). The core computes them as the
    runner does: ``summary(frame).to_csv(index=False, float_format="%.6f")``
    is the runner's file, byte for byte.

    ``transient`` defaults to the runner's: a quarter of the generations
    asked for, which ``frame.attrs`` holds for a frame sweep() made, or else
    of the longest run's generations.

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
    # Runs from a drawn ocean leave the fill counts empty in their rows, and
    # so in their summary: counted as 0, then emptied again.
    emptied: dict[str, Any] = {}
    for name in _core.row_columns():
        values = frame[name]
        empty = values.isna()
        if empty.any() and not empty.all():
            raise ValueError(f"column {name} is empty in some rows only")
        if empty.any():
            emptied[name] = frame.loc[empty, "run"].unique()
            values = values.fillna(0).astype(np.int64)
        if not pd.api.types.is_integer_dtype(values.dtype):
            raise ValueError(f"column {name} must hold integers, not {values.dtype}")
        columns[name] = values.to_numpy(dtype=np.int64)
    if transient is None:
        generations = frame.attrs.get("generations")
        if generations is None:
            spans = frame.groupby("run", sort=False)["generation"].agg(lambda g: g.max() - g.min())
            generations = int(spans.max()) if len(spans) else 0
        transient = int(generations) // _core.TRANSIENT_DIVISOR
    result = summary_frame(_core.summarise_rows(columns, transient))
    for name, runs in emptied.items():
        result[name] = result[name].astype("Int64").mask(result["run"].isin(runs))
    return result


def summary_frame(columns: dict[str, Any]) -> pd.DataFrame:
    """The core's summary columns as a DataFrame: a (values, empty) pair becomes a nullable Int64 column."""
    return pd.DataFrame({name: pd.arrays.IntegerArray(*column) if isinstance(column, tuple) else column
                         for name, column in columns.items()}, copy=False)


def _batch(experiment: Path | None, given: dict[str, Any], parameters: dict[str, Any], start: Start,
           on_cluster: bool = False) -> tuple[_core.Experiment, int | None, bool]:
    """sweep()'s batch, its threads and whether its seed is drawn: each keyword as given, else the
    experiment file's, else its default; the file's threads are one machine's, not a cluster's."""
    settings = {name: value.value for name, value in given.items() if isinstance(value, _Left)}
    if experiment is not None:
        from_file = _core.experiment_keywords(experiment)
        if on_cluster:
            from_file.pop("jobs", None)
        # The file's --load-state is the start, unless the call gives one.
        file_start = from_file.pop("start", None)
        if start is None:
            start = file_start
        settings.update(from_file)
    settings.update({name: value for name, value in given.items() if not isinstance(value, _Left)})
    settings.update(parameters)
    jobs = settings.pop("jobs")
    named = ("seed", "runs", "generations", "every", "stop_when", "transient", "max_distance", "first_run")
    options = {name: settings.pop(name) for name in named}
    options["start"] = start
    options["points"] = _point_columns(settings.pop("points"))
    return _experiment(options, settings, stacklevel=4), jobs, options["seed"] is None


def _experiment(options: dict[str, Any], parameters: dict[str, Any], stacklevel: int = 3) -> _core.Experiment:
    """The checked experiment; a hyphenated stop word, once checked, is warned of at the caller's line."""
    if "start_state" in parameters:  # a pickled experiment's own keyword, not a parameter
        raise TypeError(f"unknown parameter 'start_state'; the parameters are {', '.join(_core.parameter_names())}")
    experiment = _core.Experiment(**options, **parameters)
    stop_when = options["stop_when"]
    if "-" in stop_when:
        warnings.warn(f"stop_when={stop_when!r} is deprecated; use {stop_when.replace('-', '_')!r}",
                      DeprecationWarning, stacklevel=stacklevel)
    return experiment


def frame_of(experiment: _core.Experiment, columns: dict[str, Any]) -> pd.DataFrame:
    """The rows as a DataFrame, carrying the runner's plot title and the generations asked for, for the
    plotting helper."""
    frame = pd.DataFrame(columns, copy=False)
    frame.attrs["title"] = experiment.title
    frame.attrs["runs"] = experiment.arguments()["runs"]
    frame.attrs["generations"] = experiment.arguments()["generations"]
    return frame
