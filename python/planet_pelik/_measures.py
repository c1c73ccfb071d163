"""point_curves() and spectrum(): the statistics across runs and the periodogram, computed by the core."""

from typing import Any

import numpy as np
import numpy.typing as npt
import pandas as pd

from planet_pelik import _core


def point_curves(frame: pd.DataFrame, runs: int | None = None) -> pd.DataFrame:
    """Each point's runs generation by generation: ``planet-pelik-sim --point-curves``'s rows.

    One row per point and recorded generation (those of the point's
    longest run): the point and its parameters, ``generation``, ``runs``
    (the point's runs) and ``going`` (those that recorded the generation),
    then for each kind the ``_mean``, ``_sd`` (sample standard deviation,
    NaN where one run is going), ``_q1``, ``_median`` and ``_q3`` over the
    runs going (linear between the sorted counts, as pandas' quantiles).
    These are the statistics the runner's and ``plotting``'s population
    plots draw, computed by the same code.

    ``frame`` holds the runner's columns, as sweep() returns them or
    ``pandas.read_csv`` reads the runner's CSV, each run's rows together and
    in order; ``runs`` is the repetitions of each point (default: the one
    sweep() recorded in ``frame.attrs``).
    """
    runs = _runs_of(frame, runs, "point_curves")
    columns = {name: frame[name].to_numpy(dtype=float) for name in _core.row_columns() if name in frame}
    return _typed(_core.point_curves_of_rows(columns, runs))


def spectrum(series: npt.ArrayLike) -> pd.DataFrame:
    """The periodogram of a series, as the summary's time measures take it.

    The series less its least-squares line, x_t for t = 0..n-1, gives the
    one-sided power ``P_k = c_k |X_k|^2 / n`` at the frequencies ``f_k = k / n``
    (cycles per generation) for k = 0..n // 2, with ``X_k`` its discrete
    Fourier transform and ``c_k`` 2 but at 0 and at n / 2, where it is 1:
    ``scipy.signal.periodogram(series, detrend="linear")``. Returns the
    columns ``frequency``, ``period`` (1 / f, inf at 0) and ``power``; the
    dominant period of the summary is the period of the largest power above
    frequency 0.
    """
    frequency, power = _core.periodogram(series)
    with np.errstate(divide="ignore"):
        period = np.where(frequency > 0, 1.0 / np.where(frequency > 0, frequency, 1.0), np.inf)
    return pd.DataFrame({"frequency": frequency, "period": period, "power": power})


def _runs_of(frame: pd.DataFrame, runs: int | None, caller: str) -> int:
    if runs is None:
        runs = frame.attrs.get("runs")
        if runs is None:
            raise ValueError(f"{caller}() needs runs= for a frame that sweep() did not make")
    return int(runs)


def _typed(columns: dict[str, Any]) -> pd.DataFrame:
    """The core's typed columns as a DataFrame: a (values, empty) pair becomes a nullable Int64 column."""
    return pd.DataFrame({name: pd.arrays.IntegerArray(*column) if isinstance(column, tuple) else column
                         for name, column in columns.items()}, copy=False)
