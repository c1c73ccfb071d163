"""Designs: sets of points over the five parameters, as DataFrames.

A design is a DataFrame with one int64 column per parameter it names
(named like the runner's CSV columns, in the runner's parameter order) and
one row per point. ``frame.to_csv(index=False)`` writes it as a points file:
a header line of parameter names and one line of integers per point.

``grid`` is every combination of value lists, in the order a sweep visits
them. ``latin_hypercube`` and ``sobol`` sample integer bounds with
``scipy.stats.qmc``; the same seed gives the same design (with the same
scipy). ``saltelli`` and ``morris`` are the designs that
``planet_pelik.sensitivity`` takes for Sobol' indices and elementary
effects.
"""

from __future__ import annotations

import math
import numbers
import warnings
from collections.abc import Iterable, Mapping, Sized
from typing import TypeGuard

import numpy as np
import numpy.typing as npt
import pandas as pd
from scipy.stats import qmc

from planet_pelik import _core

__all__ = ["grid", "latin_hypercube", "morris", "saltelli", "sobol"]

# The parameters as the runner's columns name them, in its order: the core
# holds the one list.
_NAMES: tuple[str, ...] = tuple(_core.parameter_names())

# Parameter values are 32-bit, and a design holds no more points than a
# sweep takes: the core's one limit.
_LOWEST = -(2**31)
_HIGHEST = 2**31 - 1
_MOST_POINTS = _core.MAX_POINTS
_LARGEST_SEED = 2**32 - 1

Bounds = Mapping[str, tuple[int, int]]


def grid(**values: int | Iterable[int]) -> pd.DataFrame:
    """Every combination of the parameters' values, in a sweep's order.

    Parameters
    ----------
    **values : int or iterable of int
        One keyword per parameter the design names (``fish_pop``,
        ``fish_gestation``, ``shark_pop``, ``shark_gestation``,
        ``stomach_size``): one 32-bit integer, or a list, tuple, range or
        array of them, used in the order given.

    Returns
    -------
    pandas.DataFrame
        One int64 column per named parameter, in the runner's parameter
        order, and one row per point. The points come in the order
        ``sweep`` and ``planet-pelik-sim`` number them: like an odometer,
        the last parameter changing fastest. Running the design point by
        point gives the runs of the equivalent sweep, in the same order.

    Raises
    ------
    TypeError
        For an unknown parameter, a value that is not an integer (bools
        included), or a string for a list.
    ValueError
        For no parameters, an empty list, a value outside 32 bits, or more
        than planet_pelik._core.MAX_POINTS (4194304) points.

    Examples
    --------
    >>> grid(fish_gestation=[3, 6], shark_pop=range(10, 31, 10)).values.tolist()
    [[3, 10], [3, 20], [3, 30], [6, 10], [6, 20], [6, 30]]
    """
    names = _named_parameters(values)
    lists: dict[str, npt.NDArray[np.int64]] = {}
    points = 1
    for name in names:
        lists[name] = _value_list(name, values[name], _MOST_POINTS // points)
        points *= len(lists[name])
    columns: dict[str, npt.NDArray[np.int64]] = {}
    outer = 1
    for name in names:
        size = len(lists[name])
        # Each value repeats once per combination of the parameters after
        # it, and the whole list once per combination of those before it.
        columns[name] = np.tile(np.repeat(lists[name], points // (outer * size)), outer)
        outer *= size
    return pd.DataFrame(columns)


def latin_hypercube(n: int, bounds: Bounds, seed: int) -> pd.DataFrame:
    """A Latin hypercube of ``n`` integer points within the bounds.

    Each parameter's range ``low..high`` is cut into ``n`` equal strata and
    every stratum holds exactly one point, at a random integer within it;
    the strata are paired across parameters at random. A range that holds
    fewer than ``n`` integers takes each of them ``n / (high - low + 1)``
    times, give or take one.

    Parameters
    ----------
    n : int
        The number of points, 1..planet_pelik._core.MAX_POINTS (4194304).
    bounds : mapping of str to (int, int)
        For each parameter the design names, its inclusive integer bounds
        ``(low, high)``, 32-bit, ``low <= high``.
    seed : int
        0..4294967295; the same seed gives the same design.

    Returns
    -------
    pandas.DataFrame
        One int64 column per named parameter, in the runner's parameter
        order, and ``n`` rows.

    Raises
    ------
    TypeError
        For an unknown parameter, bounds that are not a pair of integers
        (bools included), or an ``n`` or ``seed`` that is not an integer.
    ValueError
        For no parameters, ``low > high``, bounds outside 32 bits, or ``n``
        or ``seed`` out of range.
    """
    count, ranges, seed = _checked_sampling(n, bounds, seed)
    unit = qmc.LatinHypercube(d=len(ranges), seed=seed).random(count)
    columns = {name: _stratified(unit[:, k], low, high) for k, (name, (low, high)) in enumerate(ranges.items())}
    return pd.DataFrame(columns)


def sobol(n: int, bounds: Bounds, seed: int) -> pd.DataFrame:
    """``n`` integer points of a scrambled Sobol' sequence within the bounds.

    The sequence is scrambled with the seed (``scipy.stats.qmc.Sobol``) and
    each coordinate ``u`` in [0, 1) becomes ``low + floor(u * (high - low + 1))``.
    With ``n`` a power of two, every one of ``n`` equal slices of a range
    holds exactly one point; other ``n`` lose that balance and warn
    (``UserWarning``), as scipy does, but are still drawn.

    Parameters
    ----------
    n : int
        The number of points, 1..1073741824 (the sequence's length);
        preferably a power of two.
    bounds : mapping of str to (int, int)
        For each parameter the design names, its inclusive integer bounds
        ``(low, high)``, 32-bit, ``low <= high``.
    seed : int
        0..4294967295; the same seed gives the same design.

    Returns
    -------
    pandas.DataFrame
        One int64 column per named parameter, in the runner's parameter
        order, and ``n`` rows.

    Raises
    ------
    TypeError
        For an unknown parameter, bounds that are not a pair of integers
        (bools included), or an ``n`` or ``seed`` that is not an integer.
    ValueError
        For no parameters, ``low > high``, bounds outside 32 bits, or ``n``
        or ``seed`` out of range.

    Warns
    -----
    UserWarning
        When ``n`` is not a power of two.
    """
    count, ranges, seed = _checked_sampling(n, bounds, seed)
    unit = _sobol_unit(count, len(ranges), seed)
    columns = {name: _scaled(unit[:, k], low, high) for k, (name, (low, high)) in enumerate(ranges.items())}
    return pd.DataFrame(columns)


def saltelli(n: int, bounds: Bounds, seed: int) -> pd.DataFrame:
    """Saltelli's design for Sobol' indices: ``n * (k + 2)`` points for the ``k`` parameters the bounds name.

    Two matrices A and B of ``n`` points each are the two halves of a
    scrambled Sobol' sequence in ``2k`` dimensions; for each parameter i,
    AB_i is A with its column i taken from B. The design lists A, then B,
    then AB_1 .. AB_k, ``n`` rows each, the parameters in the runner's order
    (which is the order of i), each coordinate ``u`` becoming
    ``low + floor(u * (high - low + 1))`` as in ``sobol``. Run every point
    (``sweep(points=design)``), sum each up (``point_summary``), and
    ``planet_pelik.sensitivity.sobol(design, outcome)`` gives each
    parameter's first-order and total index with their intervals.

    Parameters
    ----------
    n : int
        The base points, 2 or more; preferably a power of two (another ``n``
        warns, as ``sobol`` does). The design holds ``n * (k + 2)`` points,
        at most ``planet_pelik._core.MAX_POINTS``.
    bounds : mapping of str to (int, int)
        For each parameter the design names, its inclusive integer bounds.
    seed : int
        0..4294967295; the same seed gives the same design.

    Returns
    -------
    pandas.DataFrame
        One int64 column per named parameter, ``n * (k + 2)`` rows.

    Raises
    ------
    TypeError, ValueError
        As ``sobol``; ValueError too for ``n`` below 2, which leaves no
        interval to estimate, or a design of more than MAX_POINTS points.
    """
    count, ranges, seed = _checked_sampling(n, bounds, seed)
    k = len(ranges)
    if count < 2:
        raise ValueError(f"n must be at least 2 for Sobol' indices with intervals, got {count}")
    if count * (k + 2) > _MOST_POINTS:
        raise ValueError(f"a Saltelli design of n={count} for {k} parameters would hold {count * (k + 2)} points, "
                         f"more than {_MOST_POINTS}")
    unit = _sobol_unit(count, 2 * k, seed)
    a, b = unit[:, :k], unit[:, k:]
    blocks = [a, b]
    for i in range(k):
        mixed = a.copy()
        mixed[:, i] = b[:, i]
        blocks.append(mixed)
    stacked = np.vstack(blocks)
    columns = {name: _scaled(stacked[:, i], low, high) for i, (name, (low, high)) in enumerate(ranges.items())}
    return pd.DataFrame(columns)


def morris(r: int, bounds: Bounds, seed: int, levels: int = 4) -> pd.DataFrame:
    """Morris's one-at-a-time design: ``r`` trajectories of ``k + 1`` points for the ``k`` parameters named.

    Each parameter's range is a grid of ``levels`` values (``low``, ...,
    ``high``, evenly spaced and rounded to integers) and moves by a step of
    ``levels / (2 (levels - 1))`` of its range. A trajectory starts at a
    random grid point and moves each parameter once, up or down as drawn, in
    a random order, so that consecutive points differ in one parameter.
    The design lists the trajectories one after another, the parameters in
    the runner's order. ``planet_pelik.sensitivity.morris(design, outcome,
    bounds)`` gives each parameter's elementary effects.

    Parameters
    ----------
    r : int
        The trajectories, 2 or more.
    bounds : mapping of str to (int, int)
        For each parameter, its inclusive integer bounds, at least
        ``levels - 1`` apart so that the levels are distinct integers.
    seed : int
        0..4294967295; the same seed gives the same design.
    levels : int, optional
        An even number of levels, 2 or more (default 4).

    Returns
    -------
    pandas.DataFrame
        One int64 column per named parameter, ``r * (k + 1)`` rows.

    Raises
    ------
    TypeError, ValueError
        As ``latin_hypercube``; ValueError too for ``r`` below 2, an odd or
        too small ``levels``, bounds too close for the levels, or a design of
        more than MAX_POINTS points.
    """
    count, ranges, seed = _checked_sampling(r, bounds, seed, "r")
    if isinstance(levels, (bool, np.bool_)) or not isinstance(levels, numbers.Integral):
        raise TypeError(f"levels must be an integer, not {type(levels).__name__}")
    if levels < 2 or levels % 2:
        raise ValueError(f"levels must be an even number of 2 or more, got {levels}")
    if count < 2:
        raise ValueError(f"r must be at least 2 trajectories for a spread of effects, got {count}")
    k = len(ranges)
    if count * (k + 1) > _MOST_POINTS:
        raise ValueError(f"a Morris design of {count} trajectories for {k} parameters would hold "
                         f"{count * (k + 1)} points, more than {_MOST_POINTS}")
    for name, (low, high) in ranges.items():
        if high - low < levels - 1:
            raise ValueError(f"{name} bounds ({low}, {high}) are too close for {levels} distinct levels")
    step = levels // 2  # in grid levels: levels / (2 (levels - 1)) of the range
    generator = np.random.default_rng(seed)
    trajectories = []
    for _ in range(count):
        # Levels 0..levels-1; a parameter that moves up starts below levels - step.
        base = generator.integers(0, levels - step, size=k)
        up = generator.integers(0, 2, size=k).astype(bool)
        point = np.where(up, base, base + step)
        path = [point.copy()]
        for i in generator.permutation(k):
            point[i] += step if up[i] else -step
            path.append(point.copy())
        trajectories.append(np.array(path))
    grid = np.vstack(trajectories)
    columns = {name: low + np.rint(grid[:, i] * (high - low) / (levels - 1)).astype(np.int64)
               for i, (name, (low, high)) in enumerate(ranges.items())}
    return pd.DataFrame(columns)


def _sobol_unit(count: int, dimensions: int, seed: int) -> npt.NDArray[np.float64]:
    """The first ``count`` points of a scrambled Sobol' sequence, warning at the caller's caller when
    ``count`` is not a power of two."""
    engine = qmc.Sobol(d=dimensions, scramble=True, seed=seed)
    if count > engine.maxn:
        raise ValueError(f"n must lie in 1..{engine.maxn} for a Sobol' design, got {count}")
    if count & (count - 1):
        warnings.warn(f"a Sobol' design is balanced only when n is a power of two, got n={count}", UserWarning,
                      stacklevel=3)
    with warnings.catch_warnings():
        # Said above, once, at the caller's line.
        warnings.simplefilter("ignore", UserWarning)
        unit: npt.NDArray[np.float64] = engine.random(count)
    return unit


def _named_parameters(names: Iterable[str]) -> list[str]:
    """The names, checked, in the runner's parameter order."""
    named = list(names)
    for name in named:
        if name not in _NAMES:
            raise TypeError(f"unknown parameter {name!r}; the parameters are {', '.join(_NAMES)}")
    if not named:
        raise ValueError(f"a design names at least one parameter of {', '.join(_NAMES)}")
    return [name for name in _NAMES if name in named]


def _is_integer(value: object) -> TypeGuard[numbers.Integral]:
    return isinstance(value, numbers.Integral) and not isinstance(value, (bool, np.bool_))


def _int32(what: str, value: object) -> int:
    if not _is_integer(value):
        raise TypeError(f"{what} must be an integer, not {type(value).__name__}")
    number = int(value)
    if not _LOWEST <= number <= _HIGHEST:
        raise ValueError(f"{what} must lie in {_LOWEST}..{_HIGHEST}, got {number}")
    return number


def _value_list(name: str, values: int | Iterable[int], most: int) -> npt.NDArray[np.int64]:
    """One parameter's values for a grid, at most ``most`` of them."""
    if _is_integer(values):
        return np.array([_int32(name, values)], dtype=np.int64)
    if isinstance(values, (str, bytes)) or not isinstance(values, Iterable):
        raise TypeError(f"{name} takes an integer, or a list or range of integers, not {type(values).__name__}")
    if isinstance(values, Sized) and len(values) > most:
        raise ValueError(f"the grid would hold more than {_MOST_POINTS} points")
    checked: list[int] = []
    for value in values:
        if len(checked) == most:
            raise ValueError(f"the grid would hold more than {_MOST_POINTS} points")
        checked.append(_int32(name, value))
    if not checked:
        raise ValueError(f"{name} holds no values")
    return np.array(checked, dtype=np.int64)


def _checked_sampling(n: object, bounds: object, seed: object,
                      what: str = "n") -> tuple[int, dict[str, tuple[int, int]], int]:
    """The number of points (the argument called ``what``), the bounds in the runner's order, and the seed,
    checked."""
    if not _is_integer(n):
        raise TypeError(f"{what} must be an integer, not {type(n).__name__}")
    count = int(n)
    if not 1 <= count <= _MOST_POINTS:
        raise ValueError(f"{what} must lie in 1..{_MOST_POINTS}, got {count}")
    if not isinstance(bounds, Mapping):
        raise TypeError(f"bounds must be a mapping of parameter names to (low, high), not {type(bounds).__name__}")
    ranges = {name: _bounds_pair(name, bounds[name]) for name in _named_parameters(bounds)}
    if not _is_integer(seed):
        raise TypeError(f"seed must be an integer, not {type(seed).__name__}")
    number = int(seed)
    if not 0 <= number <= _LARGEST_SEED:
        raise ValueError(f"seed must lie in 0..{_LARGEST_SEED}, got {number}")
    return count, ranges, number


def _bounds_pair(name: str, pair: object) -> tuple[int, int]:
    if isinstance(pair, (str, bytes)) or not isinstance(pair, Iterable):
        raise TypeError(f"{name} bounds must be a pair (low, high), not {type(pair).__name__}")
    items = list(pair)
    if len(items) != 2:
        raise TypeError(f"{name} bounds must be a pair (low, high), got {len(items)} values")
    low, high = (_int32(f"the {side} bound of {name}", item) for side, item in zip(("low", "high"), items))
    if low > high:
        raise ValueError(f"{name} bounds ({low}, {high}) have low above high")
    return low, high


def _stratified(unit: npt.NDArray[np.float64], low: int, high: int) -> npt.NDArray[np.int64]:
    """A Latin hypercube column in [0, 1) as integers in low..high, one per stratum.

    Stratum i of n holds the integers t (counted from low) with
    floor(t * n / width) == i, that is ceil(i * width / n) <= t <
    ceil((i + 1) * width / n); when the range is at least n wide none is
    empty, and the point lands within its own.
    """
    n = len(unit)
    width = high - low + 1
    # The hypercube holds one point per stratum, so a point's rank is its
    # stratum, free of the rounding in floor(u * n).
    stratum = np.argsort(np.argsort(unit, kind="stable"), kind="stable").astype(np.int64)
    if width < n:
        # Strata narrower than one integer: integer t takes the strata that
        # floor(i * width / n) maps to it, n / width of them give or take one.
        spread: npt.NDArray[np.int64] = low + stratum * width // n
        return spread
    within = np.clip(unit * n - stratum, 0.0, math.nextafter(1.0, 0.0))
    # i * width stays below 2**31 * 2**32, inside int64.
    start = -((-stratum * width) // n)
    end = -((-(stratum + 1) * width) // n)
    placed: npt.NDArray[np.int64] = low + start + np.floor(within * (end - start)).astype(np.int64)
    return placed


def _scaled(unit: npt.NDArray[np.float64], low: int, high: int) -> npt.NDArray[np.int64]:
    """Coordinates in [0, 1) as integers in low..high, each integer an equal share of [0, 1)."""
    width = high - low + 1
    values: npt.NDArray[np.int64] = low + np.minimum(np.floor(unit * width).astype(np.int64), width - 1)
    return values
