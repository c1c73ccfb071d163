"""Designs: grids in a sweep's order, Latin hypercubes and Sobol' points within
their bounds, and the shape a points file takes."""

import io
import itertools
import re
import warnings
from typing import Any

import numpy as np
import pandas as pd
import pytest

import planet_pelik
from planet_pelik import _core, designs

TABLE_ORDER = ["fish_pop", "fish_gestation", "shark_pop", "shark_gestation", "stomach_size", "width", "height"]
SAMPLERS = [designs.latin_hypercube, designs.sobol]


def test_the_parameters_are_the_runners_columns():
    # The designs' column names must be the ones a sweep's rows carry.
    assert planet_pelik.parameter_names() == TABLE_ORDER
    assert set(TABLE_ORDER) <= set(planet_pelik.row_columns())


def test_a_grid_lists_points_like_an_odometer_in_table_order():
    frame = designs.grid(stomach_size=[5, 2], fish_pop=range(100, 301, 100), shark_gestation=7)
    assert list(frame.columns) == ["fish_pop", "shark_gestation", "stomach_size"]
    assert frame.values.tolist() == [[100, 7, 5], [100, 7, 2], [200, 7, 5], [200, 7, 2], [300, 7, 5], [300, 7, 2]]
    assert list(frame.index) == list(range(6))


def test_a_grid_holds_every_combination_once():
    lists: dict[str, Any] = {"fish_pop": range(0, 40, 4), "fish_gestation": [9, 1, 5], "shark_pop": np.arange(7),
                             "shark_gestation": (n for n in [2, 4]), "stomach_size": np.int32(-3)}
    frame = designs.grid(**lists)
    assert len(frame) == 10 * 3 * 7 * 2 * 1
    assert (frame.dtypes == np.int64).all()
    expected = itertools.product(range(0, 40, 4), [9, 1, 5], range(7), [2, 4], [-3])
    assert [tuple(row) for row in frame.itertuples(index=False)] == list(expected)


def test_a_grid_run_point_by_point_gives_the_sweeps_runs():
    lists: dict[str, Any] = {"fish_gestation": [3, 12], "shark_pop": [40, 10, 70], "stomach_size": [4, 9]}
    swept = planet_pelik.sweep(seed=11, runs=1, generations=6, **lists)
    points = designs.grid(**lists)
    one_by_one = []
    for point, values in enumerate(points.to_dict("records")):
        frame = planet_pelik.run(seed=11, generations=6, **values)
        frame["run"] = point
        one_by_one.append(frame)
    pd.testing.assert_frame_equal(pd.concat(one_by_one, ignore_index=True), swept)


BAD_GRIDS = [
    ({}, ValueError, "a design names at least one parameter of fish_pop, fish_gestation, shark_pop, "
                     "shark_gestation, stomach_size, width, height"),
    ({"fish_gestaton": [3]}, TypeError, "unknown parameter 'fish_gestaton'; the parameters are fish_pop, "
                                        "fish_gestation, shark_pop, shark_gestation, stomach_size, width, height"),
    ({"fish_pop": []}, ValueError, "fish_pop holds no values"),
    ({"fish_pop": "3,6"}, TypeError, "fish_pop takes an integer, or a list or range of integers, not str"),
    ({"fish_pop": 2.0}, TypeError, "fish_pop takes an integer, or a list or range of integers, not float"),
    ({"shark_pop": [3, 6.0]}, TypeError, "shark_pop must be an integer, not float"),
    ({"shark_pop": np.array([1.5])}, TypeError, "shark_pop must be an integer, not float64"),
    ({"stomach_size": True}, TypeError, "stomach_size takes an integer, or a list or range of integers, not bool"),
    ({"stomach_size": [1, False]}, TypeError, "stomach_size must be an integer, not bool"),
    ({"stomach_size": np.array([True])}, TypeError, "stomach_size must be an integer, not bool_"),
    ({"fish_gestation": [2**31]}, ValueError, "fish_gestation must lie in -2147483648..2147483647, got 2147483648"),
    ({"fish_gestation": -2**31 - 1}, ValueError, "fish_gestation must lie in -2147483648..2147483647, "
                                                 "got -2147483649"),
    ({"fish_pop": range(2**16), "shark_pop": range(2**16)}, ValueError,
     "the grid would hold more than 4194304 points"),
    ({"fish_pop": range(2**16), "shark_pop": (n for n in range(2**16))}, ValueError,
     "the grid would hold more than 4194304 points"),
    # One point more than a sweep takes.
    ({"fish_pop": range(2**11), "shark_pop": range(2**11 + 1)}, ValueError,
     "the grid would hold more than 4194304 points"),
]


@pytest.mark.parametrize("values, error, message", BAD_GRIDS)
def test_a_grid_refuses_bad_values(values, error, message):
    with pytest.raises(error, match="^" + re.escape(message) + "$"):
        designs.grid(**values)


WIDE = 2**32 - 1


def strata(column, low, high, n):
    """Which of n equal slices of low..high each value lies in."""
    return ((column.to_numpy() - low) * n) // (high - low + 1)


@pytest.mark.parametrize("n", [1, 7, 50, 333])
@pytest.mark.parametrize("seed", [0, 5, 4294967295])
def test_a_latin_hypercube_puts_one_point_in_each_stratum(n, seed):
    bounds = {"stomach_size": (-2**31, 2**31 - 1), "fish_pop": (0, 500), "fish_gestation": (-60, -60 + n - 1),
              "shark_pop": (3, 3), "shark_gestation": (10, 14)}
    frame = designs.latin_hypercube(n, bounds, seed)
    assert list(frame.columns) == [name for name in TABLE_ORDER if name in bounds]
    assert len(frame) == n and (frame.dtypes == np.int64).all()
    for name, (low, high) in bounds.items():
        column = frame[name]
        assert column.min() >= low and column.max() <= high, name
        if high - low + 1 >= n:
            assert sorted(strata(column, low, high, n)) == list(range(n)), name
        else:
            # Fewer integers than points: each is taken n / width times, give or take one.
            counts = column.value_counts().reindex(range(low, high + 1), fill_value=0)
            width = high - low + 1
            assert counts.between(n // width, -(-n // width)).all(), name


@pytest.mark.parametrize("seed", [0, 77, 4294967295])
def test_a_sobol_design_of_a_power_of_two_is_balanced(seed):
    n = 64
    bounds = {"fish_pop": (0, 63), "shark_pop": (-4, 3), "fish_gestation": (-2**31, 2**31 - 1),
              "stomach_size": (9, 9), "shark_gestation": (100, 1123)}
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        frame = designs.sobol(n, bounds, seed)
    assert list(frame.columns) == [name for name in TABLE_ORDER if name in bounds]
    assert len(frame) == n and (frame.dtypes == np.int64).all()
    for name, (low, high) in bounds.items():
        column = frame[name]
        assert column.min() >= low and column.max() <= high, name
        width = high - low + 1
        if width >= n:
            assert sorted(strata(column, low, high, n)) == list(range(n)), name
        else:
            assert (column.value_counts() == n // width).all() and column.nunique() == width, name


def test_a_sobol_design_of_another_size_warns_at_the_callers_line_and_stays_in_bounds():
    message = "^a Sobol' design is balanced only when n is a power of two, got n=10$"
    with pytest.warns(UserWarning, match=message) as caught:
        frame = designs.sobol(10, {"shark_pop": (5, 8), "fish_pop": (-3, 1000)}, 2)
    assert len(caught) == 1 and caught[0].filename == __file__
    assert len(frame) == 10
    assert frame.shark_pop.between(5, 8).all() and frame.fish_pop.between(-3, 1000).all()


@pytest.mark.parametrize("design", SAMPLERS)
def test_a_seed_gives_its_design_again_and_another_seed_another(design):
    bounds = {"fish_pop": (0, 500), "fish_gestation": (0, 50), "shark_pop": (0, 100)}
    first = design(32, bounds, 123)
    pd.testing.assert_frame_equal(design(32, dict(reversed(bounds.items())), 123), first)
    assert not design(32, bounds, 124).equals(first)


@pytest.mark.parametrize("design", SAMPLERS)
def test_a_sample_names_only_the_bounded_parameters_and_takes_numpy_integers(design):
    frame = design(np.int64(4), {"stomach_size": (np.int32(1), np.int64(20)), "fish_gestation": [2, 2]}, np.uint32(9))
    assert list(frame.columns) == ["fish_gestation", "stomach_size"]
    assert (frame.fish_gestation == 2).all() and frame.stomach_size.between(1, 20).all()


GOOD_BOUNDS = {"fish_pop": (0, 10)}

BAD_SAMPLES = [
    ((0, GOOD_BOUNDS, 1), ValueError, "n must lie in 1..4194304, got 0"),
    ((2**31, GOOD_BOUNDS, 1), ValueError, "n must lie in 1..4194304, got 2147483648"),
    ((2**22 + 1, GOOD_BOUNDS, 1), ValueError, "n must lie in 1..4194304, got 4194305"),
    ((4.0, GOOD_BOUNDS, 1), TypeError, "n must be an integer, not float"),
    ((True, GOOD_BOUNDS, 1), TypeError, "n must be an integer, not bool"),
    ((4, {}, 1), ValueError, "a design names at least one parameter of fish_pop, fish_gestation, shark_pop, "
                             "shark_gestation, stomach_size, width, height"),
    ((4, [("fish_pop", (0, 1))], 1), TypeError, "bounds must be a mapping of parameter names to (low, high), "
                                                "not list"),
    ((4, {"shark_gestaton": (1, 2)}, 1), TypeError, "unknown parameter 'shark_gestaton'; the parameters are "
                                                    "fish_pop, fish_gestation, shark_pop, shark_gestation, "
                                                    "stomach_size, width, height"),
    ((4, {"fish_pop": (10, 5)}, 1), ValueError, "fish_pop bounds (10, 5) have low above high"),
    ((4, {"shark_pop": (0, 2**31)}, 1), ValueError, "the high bound of shark_pop must lie in "
                                                    "-2147483648..2147483647, got 2147483648"),
    ((4, {"shark_pop": (-2**31 - 1, 0)}, 1), ValueError, "the low bound of shark_pop must lie in "
                                                         "-2147483648..2147483647, got -2147483649"),
    ((4, {"stomach_size": (0, 2.5)}, 1), TypeError, "the high bound of stomach_size must be an integer, not float"),
    ((4, {"stomach_size": ("0", 2)}, 1), TypeError, "the low bound of stomach_size must be an integer, not str"),
    ((4, {"fish_gestation": (False, 3)}, 1), TypeError, "the low bound of fish_gestation must be an integer, "
                                                        "not bool"),
    ((4, {"fish_gestation": 5}, 1), TypeError, "fish_gestation bounds must be a pair (low, high), not int"),
    ((4, {"fish_gestation": "05"}, 1), TypeError, "fish_gestation bounds must be a pair (low, high), not str"),
    ((4, {"fish_gestation": (1, 2, 3)}, 1), TypeError, "fish_gestation bounds must be a pair (low, high), "
                                                       "got 3 values"),
    ((4, GOOD_BOUNDS, -1), ValueError, "seed must lie in 0..4294967295, got -1"),
    ((4, GOOD_BOUNDS, 2**32), ValueError, "seed must lie in 0..4294967295, got 4294967296"),
    ((4, GOOD_BOUNDS, None), TypeError, "seed must be an integer, not NoneType"),
    ((4, GOOD_BOUNDS, "7"), TypeError, "seed must be an integer, not str"),
]


@pytest.mark.parametrize("design", SAMPLERS)
@pytest.mark.parametrize("arguments, error, message", BAD_SAMPLES)
def test_a_sample_refuses_bad_arguments(design, arguments, error, message):
    with pytest.raises(error, match="^" + re.escape(message) + "$"):
        design(*arguments)


def test_a_design_of_as_many_points_as_a_sweep_takes_is_swept():
    design = designs.latin_hypercube(_core.MAX_POINTS, {"fish_pop": (0, 9)}, 1)
    assert len(design) == _core.MAX_POINTS
    experiment = _core.Experiment(seed=1, runs=1, generations=0, every=1, stop_when="never",
                                  points=design.to_dict("list"), first_run=0, start=None)
    assert experiment.run_count == _core.MAX_POINTS


@pytest.mark.parametrize("make", [
    lambda: designs.grid(stomach_size=[3, -2], fish_pop=[0, 2**31 - 1]),
    lambda: designs.latin_hypercube(9, {"stomach_size": (-2**31, 5), "fish_pop": (0, 500)}, 4),
    lambda: designs.sobol(8, {"stomach_size": (0, 2**31 - 1), "fish_pop": (-7, 7)}, 4),
], ids=["grid", "latin_hypercube", "sobol"])
def test_a_design_writes_a_points_file(make):
    frame = make()
    text = frame.to_csv(index=False)
    header, *rows = text.splitlines()
    assert header == "fish_pop,stomach_size"
    assert len(rows) == len(frame)
    assert all(re.fullmatch(r"-?[0-9]+,-?[0-9]+", row) for row in rows), rows
    pd.testing.assert_frame_equal(pd.read_csv(io.StringIO(text), dtype=np.int64), frame)
