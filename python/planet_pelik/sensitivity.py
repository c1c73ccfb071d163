"""Sensitivity with confidence: which parameters drive an outcome, and how sure that is.

Three methods, each with its intervals, for an outcome measured at the points
of a design (``planet_pelik.designs``), typically a column of
``point_summary`` of the design's sweep:

- ``sobol(design, outcome)``: Sobol' first-order and total indices on a
  ``designs.saltelli`` design, with bootstrap percentile intervals;
- ``prcc(inputs, outcome)``: partial rank correlation coefficients on any
  design (a Latin hypercube, say), with Fisher-z intervals and p-values;
- ``morris(design, outcome, bounds)``: Morris's elementary effects on a
  ``designs.morris`` design, their mean, mean of absolute values and
  standard deviation, with a bootstrap interval for the mean absolute
  effect.

The estimators are written out in docs/measures.md with their sources.
scipy is needed, as for the designs.
"""

from __future__ import annotations

from collections.abc import Mapping
from typing import Union

import numpy as np
import numpy.typing as npt
import pandas as pd
from scipy import special, stats

__all__ = ["morris", "prcc", "sobol"]

# The outcome at each point of a design: a column of point_summary, or values.
Outcome = Union["pd.Series[float]", npt.ArrayLike]


def sobol(design: pd.DataFrame, outcome: Outcome, *, confidence: float = 0.95, resamples: int = 1000,
          seed: int = 0) -> pd.DataFrame:
    """Sobol' first-order and total indices, with bootstrap intervals, on a Saltelli design.

    With f(A), f(B) and f(AB_i) the outcome on the design's blocks (see
    ``designs.saltelli``) and V the variance of f over A and B together,

    - first order (Saltelli et al. 2010): S_i = mean(f(B) (f(AB_i) - f(A))) / V,
    - total (Jansen 1999): ST_i = mean((f(A) - f(AB_i))^2) / (2 V).

    The intervals are the percentile intervals of ``resamples`` bootstrap
    resamples of the n base points (the same points in every block), drawn
    with ``numpy.random.default_rng(seed)``.

    Parameters
    ----------
    design : pandas.DataFrame
        The design, as ``designs.saltelli`` made it: n * (k + 2) rows for
        its k columns.
    outcome : pandas.Series or array
        The outcome at each point, in the design's order.
    confidence : float, optional
        The intervals' level, between 0 and 1 (default 0.95).
    resamples : int, optional
        The bootstrap resamples, 100 or more (default 1000).
    seed : int, optional
        The bootstrap's seed (default 0).

    Returns
    -------
    pandas.DataFrame
        Indexed by parameter: ``first``, ``first_low``, ``first_high``,
        ``total``, ``total_low``, ``total_high``.

    Raises
    ------
    ValueError
        For a design whose length is not n * (k + 2), an outcome of another
        length or with values that are not finite, fewer than 2 base points
        (too few for an interval), an outcome that does not vary, or a
        confidence or resamples out of range.
    """
    names = list(design.columns)
    k = len(names)
    values = _outcome_values(outcome, len(design))
    if k == 0 or len(design) % (k + 2):
        raise ValueError(f"a Saltelli design of {k} parameters holds n * {k + 2} rows, not {len(design)}")
    n = len(design) // (k + 2)
    if n < 2:
        raise ValueError(f"sobol() needs at least 2 base points for an interval, got {n}")
    level = _level(confidence)
    count = _resamples(resamples)
    blocks = values.reshape(k + 2, n)
    f_a, f_b, f_ab = blocks[0], blocks[1], blocks[2:]
    if np.ptp(blocks[:2]) == 0:
        raise ValueError("the outcome does not vary over the design, so no parameter explains any of it")
    first, total = _sobol_indices(f_a, f_b, f_ab)
    picks = np.random.default_rng(seed).integers(0, n, size=(count, n))
    first_draws, total_draws = _sobol_indices(f_a[picks], f_b[picks], f_ab[:, picks])
    tails = [(1 - level) / 2 * 100, (1 + level) / 2 * 100]
    # A resample that drew only equal outcomes has no indices and is left out.
    first_low, first_high = np.nanpercentile(first_draws, tails, axis=-1)
    total_low, total_high = np.nanpercentile(total_draws, tails, axis=-1)
    return pd.DataFrame({"first": first, "first_low": first_low, "first_high": first_high, "total": total,
                         "total_low": total_low, "total_high": total_high},
                        index=pd.Index(names, name="parameter"))


def _sobol_indices(f_a: npt.NDArray[np.float64], f_b: npt.NDArray[np.float64],
                   f_ab: npt.NDArray[np.float64]) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]:
    """The indices over the last axis: f_a and f_b (..., n), f_ab (k, ..., n); returns two (k, ...) arrays,
    NaN where the outcome did not vary."""
    variance = np.var(np.concatenate([f_a, f_b], axis=-1), axis=-1, ddof=1)
    variance = np.where(variance > 0, variance, np.nan)
    first = np.mean(f_b * (f_ab - f_a), axis=-1) / variance
    total = np.mean((f_a - f_ab) ** 2, axis=-1) / (2 * variance)
    return first, total


def prcc(inputs: pd.DataFrame, outcome: Outcome, *, confidence: float = 0.95, ranks: bool = True) -> pd.DataFrame:
    """Partial rank correlation coefficients, with Fisher-z intervals and p-values.

    Each parameter's PRCC is the correlation of its ranks with the outcome's
    ranks once the ranks of the other k - 1 parameters are regressed out of
    both (least squares, with an intercept). Its interval is
    tanh(atanh(r) +- z / sqrt(n - k - 2)), z the normal quantile of the
    confidence, and its p-value that of t = r sqrt((n - k - 1) / (1 - r^2))
    with n - k - 1 degrees of freedom (two-sided). ``ranks=False`` gives the
    partial correlation coefficients of the values themselves.

    Parameters
    ----------
    inputs : pandas.DataFrame
        The parameters at each point, one column each (a design).
    outcome : pandas.Series or array
        The outcome at each point, in the rows' order.
    confidence : float, optional
        The intervals' level (default 0.95).
    ranks : bool, optional
        Correlate ranks (the default) or values.

    Returns
    -------
    pandas.DataFrame
        Indexed by parameter: ``prcc``, ``low``, ``high``, ``p_value``.

    Raises
    ------
    ValueError
        For fewer than k + 3 points (too few for an interval), an outcome of
        another length or with values that are not finite, or a parameter or
        the outcome that does not vary.
    """
    names = list(inputs.columns)
    k = len(names)
    n = len(inputs)
    values = _outcome_values(outcome, n)
    if n < k + 3:
        raise ValueError(f"prcc() needs at least {k + 3} points for an interval with {k} parameters, got {n}")
    level = _level(confidence)
    matrix = inputs.to_numpy(dtype=float)
    for column, name in enumerate(names):
        if np.ptp(matrix[:, column]) == 0:
            raise ValueError(f"{name} does not vary over the design, so it has no partial correlation")
    if np.ptp(values) == 0:
        raise ValueError("the outcome does not vary over the design, so no parameter explains any of it")
    if ranks:
        matrix = np.apply_along_axis(stats.rankdata, 0, matrix)
        values = stats.rankdata(values)
    rows = []
    z = special.ndtri((1 + level) / 2)
    for column in range(k):
        others = np.column_stack([np.ones(n), np.delete(matrix, column, axis=1)])
        own = matrix[:, column] - others @ np.linalg.lstsq(others, matrix[:, column], rcond=None)[0]
        rest = values - others @ np.linalg.lstsq(others, values, rcond=None)[0]
        r = float(np.clip(np.corrcoef(own, rest)[0, 1], -1.0, 1.0))
        half = z / np.sqrt(n - k - 2)
        centre = np.arctanh(np.clip(r, -1 + 1e-15, 1 - 1e-15))
        freedom = n - k - 1
        t = r * np.sqrt(freedom / max(1 - r * r, 1e-300))
        rows.append((r, np.tanh(centre - half), np.tanh(centre + half), float(2 * stats.t.sf(abs(t), freedom))))
    return pd.DataFrame(rows, columns=["prcc", "low", "high", "p_value"], index=pd.Index(names, name="parameter"))


def morris(design: pd.DataFrame, outcome: Outcome, bounds: Mapping[str, tuple[int, int]], *,
           confidence: float = 0.95, resamples: int = 1000, seed: int = 0) -> pd.DataFrame:
    """Morris's elementary effects on a one-at-a-time design, with an interval for their mean absolute size.

    Along each trajectory (``designs.morris``), consecutive points differ in
    one parameter i, and the elementary effect is
    EE_i = (y' - y) / ((x_i' - x_i) / (high_i - low_i)): the change of the
    outcome per whole range of the parameter. Over the r trajectories:
    ``mu`` the mean of EE_i, ``mu_star`` the mean of |EE_i|, ``sigma`` their
    standard deviation (n - 1), and ``mu_star_low``, ``mu_star_high`` the
    bootstrap percentile interval of mu_star over resampled trajectories.

    Parameters
    ----------
    design : pandas.DataFrame
        The design, as ``designs.morris`` made it: r * (k + 1) rows for its
        k columns.
    outcome : pandas.Series or array
        The outcome at each point, in the design's order.
    bounds : mapping of str to (int, int)
        The bounds the design was made with, which scale each effect.
    confidence, resamples, seed
        As ``sobol``'s.

    Returns
    -------
    pandas.DataFrame
        Indexed by parameter: ``mu``, ``mu_star``, ``sigma``,
        ``mu_star_low``, ``mu_star_high``.

    Raises
    ------
    ValueError
        For a design whose length is not r * (k + 1), consecutive points of
        a trajectory that differ in other than one parameter, bounds that do
        not name every parameter, fewer than 2 trajectories (too few for an
        interval), or an outcome of another length or not finite.
    """
    names = list(design.columns)
    k = len(names)
    values = _outcome_values(outcome, len(design))
    if k == 0 or len(design) % (k + 1):
        raise ValueError(f"a Morris design of {k} parameters holds r * {k + 1} rows, not {len(design)}")
    r = len(design) // (k + 1)
    if r < 2:
        raise ValueError(f"morris() needs at least 2 trajectories for an interval, got {r}")
    missing = [name for name in names if name not in bounds]
    if missing:
        raise ValueError(f"bounds do not name {', '.join(missing)}")
    widths = np.array([bounds[name][1] - bounds[name][0] for name in names], dtype=float)
    points = design.to_numpy(dtype=float).reshape(r, k + 1, k)
    outcomes = values.reshape(r, k + 1)
    effects = np.empty((r, k))
    for trajectory in range(r):
        moves = np.diff(points[trajectory], axis=0)
        for step, move in enumerate(moves):
            changed = np.flatnonzero(move)
            if len(changed) != 1:
                row = trajectory * (k + 1) + step
                raise ValueError(f"rows {row} and {row + 1} of the design differ in {len(changed)} parameters, "
                                 "not one: not a Morris trajectory")
            i = changed[0]
            effects[trajectory, i] = np.diff(outcomes[trajectory])[step] / (move[i] / widths[i])
    level = _level(confidence)
    picks = np.random.default_rng(seed).integers(0, r, size=(_resamples(resamples), r))
    resampled = np.abs(effects)[picks].mean(axis=1)
    low, high = np.percentile(resampled, [(1 - level) / 2 * 100, (1 + level) / 2 * 100], axis=0)
    return pd.DataFrame({"mu": effects.mean(axis=0), "mu_star": np.abs(effects).mean(axis=0),
                         "sigma": effects.std(axis=0, ddof=1), "mu_star_low": low, "mu_star_high": high},
                        index=pd.Index(names, name="parameter"))


def _outcome_values(outcome: Outcome, rows: int) -> npt.NDArray[np.float64]:
    values = np.asarray(outcome, dtype=float).ravel()
    if len(values) != rows:
        raise ValueError(f"the outcome holds {len(values)} values for the design's {rows} points")
    if not np.isfinite(values).all():
        raise ValueError("the outcome holds values that are not finite (NaN: a point without that outcome)")
    return values


def _level(confidence: float) -> float:
    if not 0 < confidence < 1:
        raise ValueError(f"confidence must lie between 0 and 1, got {confidence}")
    return float(confidence)


def _resamples(resamples: int) -> int:
    if isinstance(resamples, bool) or not isinstance(resamples, (int, np.integer)) or resamples < 100:
        raise ValueError(f"resamples must be an integer of 100 or more, got {resamples!r}")
    return int(resamples)
