"""What the runner's options give, from Python: its summary, a batch continued
from a run, and runs that start from a saved state or an ocean drawn by hand,
compared byte for byte with planet-pelik-sim's own files."""

import pickle
from typing import Any

import numpy as np
import pandas as pd
import pytest

import planet_pelik
from planet_pelik import _core
from conftest import raises_exactly

# The runner writes the summary's means with six decimals.
SUMMARY_CSV: dict[str, Any] = dict(index=False, float_format="%.6f")

# (keyword arguments, the runner's options for the same runs)
SUMMARISED = [
    pytest.param(dict(seed=7, generations=40), ["--seed", 7, "--generations", 40], id="one-run"),
    pytest.param(dict(seed=11, runs=2, generations=60, every=7, fish_gestation=[3, 6], shark_pop=range(10, 31, 10)),
                 ["--seed", 11, "--runs", 2, "--generations", 60, "--every", 7, "--fish-gestation", "3,6",
                  "--shark-pop", "10:10:30"],
                 id="sweep-every-7"),
    pytest.param(dict(seed=5, runs=2, generations=300, stop_when="either_extinct", shark_pop=[0, 400],
                      stomach_size=1),
                 ["--seed", 5, "--runs", 2, "--generations", 300, "--stop-when", "either-extinct",
                  "--shark-pop", "0,400", "--stomach-size", 1],
                 id="extinct-and-stopped"),
    pytest.param(dict(seed=4294967295, runs=3, generations=0), ["--seed", 4294967295, "--runs", 3, "--generations", 0],
                 id="no-generations"),
]


@pytest.mark.parametrize("arguments, options", SUMMARISED)
def test_sweep_summary_is_the_runners_summary_file(run_runner, tmp_path, arguments, options):
    rows, summary = planet_pelik.sweep(jobs=2, summary=True, **arguments)
    run_runner(*options, "--csv", "rows.csv", "--summary", "summary.csv")
    assert list(summary.columns) == _core.summary_columns()
    assert summary.to_csv(**SUMMARY_CSV).encode() == (tmp_path / "summary.csv").read_bytes()
    assert rows.to_csv(index=False).encode() == (tmp_path / "rows.csv").read_bytes()


@pytest.mark.parametrize("arguments, options", SUMMARISED)
def test_summary_of_rows_with_every_generation_is_the_runners(run_runner, tmp_path, arguments, options):
    arguments = {**arguments, "every": 1}
    run_runner(*options, "--every", 1, "--csv", "/dev/null", "--summary", "summary.csv")
    frame = planet_pelik.sweep(**arguments)
    assert planet_pelik.summary(frame).to_csv(**SUMMARY_CSV).encode() == (tmp_path / "summary.csv").read_bytes()
    # Read back from the runner's own rows file, as a user would.
    run_runner(*options, "--every", 1, "--csv", "rows.csv")
    read = pd.read_csv(tmp_path / "rows.csv")
    pd.testing.assert_frame_equal(planet_pelik.summary(read), planet_pelik.summary(frame), check_exact=True)


def test_summary_types_name_an_extinction_or_nothing():
    _, summary = planet_pelik.sweep(seed=5, runs=2, generations=300, stop_when="either_extinct", shark_pop=[0, 400],
                                    stomach_size=1, summary=True)
    assert summary["fish_extinct"].dtype == "Int64" and summary["fish_mean"].dtype == "float64"
    assert summary["generations"].dtype == "int64"
    # No sharks at all: extinct from generation 0, fish live.
    assert list(summary["sharks_extinct"][:2]) == [0, 0] and summary["fish_extinct"][:2].isna().all()


@pytest.mark.parametrize("frame, message", [
    (planet_pelik.sweep(seed=1, runs=2, generations=20, every=5),
     "run 0 goes from generation 0 to 5: a summary counts every generation, so its rows must hold them all "
     "(every=1); sweep(summary=True) sums up every generation whatever every is"),
    (planet_pelik.sweep(seed=1, runs=2, generations=3).sort_values("generation", kind="stable"),
     "the rows of run 0 are not together; sort them by run and generation"),
    (planet_pelik.sweep(seed=1, generations=3).drop(columns="sharks"), "the frame lacks the runner's columns sharks"),
    (planet_pelik.sweep(seed=1, generations=3).astype({"fish": float}), "column fish must hold integers, not float64"),
    (planet_pelik.sweep(seed=1, generations=3).assign(fish=2**40), "run 0 holds a number outside the runner's "
                                                                   "32-bit columns"),
])
def test_summary_refuses_rows_it_cannot_sum_up(frame, message):
    with raises_exactly(ValueError, message):
        planet_pelik.summary(frame)


def test_summary_of_no_rows_is_an_empty_frame_with_the_columns():
    empty = planet_pelik.sweep(seed=1, generations=2).iloc[:0]
    assert list(planet_pelik.summary(empty).columns) == _core.summary_columns()
    assert len(planet_pelik.summary(empty)) == 0


BATCH: dict[str, Any] = dict(seed=3, runs=3, generations=25, every=6, fish_gestation=[2, 7], stomach_size=[4, 9])


@pytest.mark.parametrize("first_run", [1, 5, 11])
def test_first_run_continues_a_batch_as_one_call(run_runner, tmp_path, first_run):
    whole, whole_summary = planet_pelik.sweep(summary=True, **BATCH)
    rest, rest_summary = planet_pelik.sweep(first_run=first_run, summary=True, **BATCH)
    assert rest["run"].min() == first_run
    done = whole[whole["run"] < first_run]
    pd.testing.assert_frame_equal(pd.concat([done, rest], ignore_index=True), whole, check_exact=True)
    pd.testing.assert_frame_equal(pd.concat([whole_summary[:first_run], rest_summary], ignore_index=True),
                                  whole_summary, check_exact=True)
    options = ["--seed", 3, "--runs", 3, "--generations", 25, "--every", 6, "--fish-gestation", "2,7",
               "--stomach-size", "4,9", "--first-run", first_run]
    assert rest.to_csv(index=False).encode() == run_runner(*options)


@pytest.mark.parametrize("arguments, error, message", [
    (dict(first_run=12), ValueError, "first_run 12 lies past the last run, 11"),
    (dict(first_run=-1), ValueError, "first_run must lie in 0..2147483647, got -1"),
    (dict(first_run=1.0), TypeError, "first_run must be an integer, not float"),
    (dict(summary=1), TypeError, "summary must be True or False, not int"),
])
def test_first_run_and_summary_refuse_bad_values(arguments, error, message):
    with raises_exactly(error, message):
        planet_pelik.sweep(**{**BATCH, **arguments})


@pytest.fixture
def saved_state(run_runner, tmp_path):
    run_runner("--seed", 21, "--generations", 30, "--fish-gestation", 4, "--save-state", "a.state", "--csv",
               "/dev/null")
    return tmp_path / "a.state"


def test_a_sweep_goes_on_from_a_saved_state_as_the_runner_does(run_runner, tmp_path, saved_state):
    rows, summary = planet_pelik.sweep(start=saved_state, generations=40, every=3, summary=True)
    run_runner("--load-state", "a.state", "--generations", 40, "--every", 3, "--csv", "b.csv", "--summary", "b-s.csv")
    assert rows.to_csv(index=False).encode() == (tmp_path / "b.csv").read_bytes()
    assert summary.to_csv(**SUMMARY_CSV).encode() == (tmp_path / "b-s.csv").read_bytes()
    # run() takes the same start, and the world file is untouched.
    pd.testing.assert_frame_equal(planet_pelik.run(start=str(saved_state), generations=40, every=3), rows)


@pytest.mark.parametrize("arguments, message", [
    (dict(runs=2), "a saved state starts one run, not a batch ('a.state')"),
    (dict(fish_gestation=[3, 4]), "a saved state starts one run, not a batch ('a.state')"),
    (dict(seed=21), "a saved state holds its run's seed, so seed cannot be used with it ('a.state')"),
    (dict(stomach_size=3), "a saved state holds its parameters, so stomach_size cannot be used with it ('a.state')"),
])
def test_a_saved_state_refuses_what_it_holds_itself(saved_state, monkeypatch, arguments, message):
    monkeypatch.chdir(saved_state.parent)
    with raises_exactly(ValueError, message):
        planet_pelik.sweep(start="a.state", generations=5, **arguments)


DUEL = [(50, 50, 2, 0, 20), (49, 50, 1, 3, 0), (51, 50, 1, 0, 0)]
DUEL_OPTIONS = ["--seed", 1, "--runs", 4, "--generations", 60, "--stomach-size", "3,10"]
DUEL_SWEEP: dict[str, Any] = dict(seed=1, runs=4, generations=60, stomach_size=[3, 10])


@pytest.mark.parametrize("start", [
    pytest.param(lambda path: path, id="path-of-cells"),
    pytest.param(lambda path: DUEL, id="rows"),
    pytest.param(lambda path: np.array(DUEL, dtype=np.uint8), id="array"),
    pytest.param(lambda path: planet_pelik.World.from_cells(DUEL, seed=99, stomach_size=1), id="world"),
])
def test_runs_start_from_a_drawn_ocean_as_the_runner_does(run_runner, tmp_path, start):
    (tmp_path / "duel.txt").write_text("".join(" ".join(map(str, cell)) + "\n" for cell in DUEL))
    expected = run_runner(*DUEL_OPTIONS, "--load-state", "duel.txt", "--summary", "duel.csv")
    rows, summary = planet_pelik.sweep(start=start(tmp_path / "duel.txt"), summary=True, jobs=2, **DUEL_SWEEP)
    assert rows.to_csv(index=False).encode() == expected
    assert summary.to_csv(**SUMMARY_CSV).encode() == (tmp_path / "duel.csv").read_bytes()
    # The rows leave the fill counts empty, and so does their summary.
    assert planet_pelik.summary(rows).to_csv(**SUMMARY_CSV).encode() == (tmp_path / "duel.csv").read_bytes()


@pytest.mark.parametrize("start, error, message", [
    (planet_pelik.World(seed=1), ValueError, "start: the World holds no cell; every run would be empty water"),
    ([], ValueError, "start: the cells holds no cell; every run would be empty water"),
    (3.5, TypeError, "start takes a path, a World or rows of cells (x, y, kind, breed_timer, stomach), not float"),
    ([(1, 2, 3, 0, 0)], ValueError, "cells row 0: kind must be 0 (water), 1 (fish) or 2 (shark), not 3"),
])
def test_a_start_that_is_no_ocean_is_refused(start, error, message):
    with raises_exactly(error, message):
        planet_pelik.sweep(start=start, generations=1)


def test_a_start_file_that_cannot_be_read_or_loaded_is_refused(tmp_path):
    with pytest.raises(FileNotFoundError):
        planet_pelik.sweep(start=tmp_path / "missing", generations=1)
    (tmp_path / "bad.txt").write_text("1 2 1 0 0\n1 2 2 0 0\n")
    with pytest.raises(ValueError, match=r"^cannot load '.*bad.txt': line 2: "):
        planet_pelik.sweep(start=tmp_path / "bad.txt", generations=1)
    (tmp_path / "empty.txt").write_text("")
    with raises_exactly(ValueError, f"cannot load {str(tmp_path / 'empty.txt')!r}: the file is empty"):
        planet_pelik.sweep(start=tmp_path / "empty.txt", generations=1)


@pytest.mark.parametrize("start", ["state", "drawn"])
def test_an_experiment_with_a_start_pickles_whole(saved_state, start):
    arguments: dict[str, Any] = (dict(start=saved_state, generations=9) if start == "state"
                                 else dict(start=DUEL, runs=2, generations=9, fish_gestation=[2, 3], first_run=1))
    experiment = _core.Experiment(**arguments)
    again = pickle.loads(pickle.dumps(experiment))
    assert (again.run_count, again.first_run, again.seed) == (experiment.run_count, experiment.first_run,
                                                              experiment.seed)
    for name, column in experiment.rows().items():
        np.testing.assert_array_equal(again.rows()[name], column)


def test_a_world_drawn_from_arrays_holds_them():
    kinds = np.zeros((100, 100), dtype=np.int64)
    kinds[10:20, 30] = 1
    kinds[50, 60] = 2
    world = planet_pelik.World.from_arrays(kinds, seed=4, stomach_size=7)
    np.testing.assert_array_equal(world.kinds, kinds)
    assert world.stomachs[50, 60] == 7 and world.stomachs.sum() == 7 and not world.breed_timers.any()
    assert (world.seed, world.iterations, world.stomach_size, world.count()) == (4, 0, 7, (10, 1))
    timers = np.arange(10000, dtype=np.int32).reshape(100, 100) - 5000
    stomachs = np.full((100, 100), -2**31, dtype=np.int64)
    world.set_arrays(kinds.tolist(), timers, stomachs)
    np.testing.assert_array_equal(world.breed_timers, timers)
    np.testing.assert_array_equal(world.stomachs, stomachs)
    # A world initialised with the same seed has the same priorities: drawing changes only the cells.
    np.testing.assert_array_equal(world.priorities, planet_pelik.World(seed=4).priorities)


def test_cells_go_round_through_rows_and_through_the_runners_dump(run_runner, tmp_path):
    run_runner("--seed", 8, "--generations", 25, "--dump", "ocean.txt", "--save-state", "a.state", "--csv", "/dev/null")
    world = planet_pelik.World()
    world.load_state(tmp_path / "a.state")
    dumped = np.loadtxt(tmp_path / "ocean.txt", dtype=np.int64, ndmin=2)
    np.testing.assert_array_equal(world.cells, dumped)
    drawn = planet_pelik.World.from_cells(world.cells)
    for grid in ("kinds", "breed_timers", "stomachs"):
        np.testing.assert_array_equal(getattr(drawn, grid), getattr(world, grid))
    drawn.set_cells([(0, 0, 2, 1, 1)])
    assert drawn.cells.tolist() == [[0, 0, 2, 1, 1]] and drawn.count() == (0, 1)
    drawn.set_cells(np.empty((0, 5), dtype=np.int32))
    assert drawn.cells.shape == (0, 5)


GOOD_KINDS = np.zeros((100, 100), dtype=np.int32)
BAD_DRAWINGS: list[tuple[Any, type[Exception], str]] = [
    (dict(kinds=np.zeros((100, 99))), TypeError, "kinds must hold integers, not float64"),
    (dict(kinds=np.zeros((100, 99), dtype=int)), ValueError,
     "kinds must be a (100, 100) array indexed [x, y], not of shape (100, 99)"),
    (dict(kinds=np.zeros(10000, dtype=int)), ValueError,
     "kinds must be a (100, 100) array indexed [x, y], not of shape (10000,)"),
    (dict(kinds=np.zeros((100, 100), dtype=bool)), TypeError, "kinds must hold integers, not bool"),
    (dict(kinds=np.where(np.arange(10000).reshape(100, 100) == 307, 3, 0)), ValueError,
     "kinds must hold 0 (water), 1 (fish) or 2 (shark); kinds[3, 7] is 3"),
    (dict(kinds=np.full((100, 100), -1)), ValueError,
     "kinds must hold 0 (water), 1 (fish) or 2 (shark); kinds[0, 0] is -1"),
    (dict(kinds=GOOD_KINDS, stomachs=np.full((100, 100), 2**31, dtype=np.uint64)), ValueError,
     "stomachs must hold 32-bit integers; stomachs[0, 0] is 2147483648"),
    (dict(kinds=GOOD_KINDS, breed_timers=[[1.5]]), TypeError, "breed_timers must hold integers, not float64"),
    (dict(kinds=GOOD_KINDS, breed_timers="abc"), TypeError, "breed_timers must hold integers, not <U3"),
]
BAD_CELLS: list[tuple[Any, type[Exception], str]] = [
    ([(1, 2, 1)], ValueError, "cells must be rows of (x, y, kind, breed_timer, stomach), not of shape (1, 3)"),
    ((1, 2, 1, 0, 0), ValueError, "cells must be rows of (x, y, kind, breed_timer, stomach), not of shape (5,)"),
    ([(1, 100, 1, 0, 0)], ValueError, "cells row 0: y must lie in 0..99, not 100"),
    ([(0, 0, 1, 0, 0), (-1, 0, 1, 0, 0)], ValueError, "cells row 1: x must lie in 0..99, not -1"),
    ([(4, 7, 1, 0, 0), (0, 0, 1, 0, 0), (4, 7, 2, 0, 0)], ValueError, "cells rows 0 and 2 both give the cell (4, 7)"),
    ([(4, 7, 1, 0, 2**31)], ValueError, "cells must hold 32-bit integers; cells[0, 4] is 2147483648"),
    ([(4, 7, 1.0, 0, 0)], TypeError, "cells must hold integers, not float64"),
]


@pytest.mark.parametrize("arrays, error, message", BAD_DRAWINGS)
def test_drawing_from_arrays_refuses_what_is_no_ocean_and_changes_nothing(stepped_world, arrays, error, message):
    with raises_exactly(error, message):
        planet_pelik.World.from_arrays(**arrays)
    before = stepped_world.state_text()
    with raises_exactly(error, message):
        stepped_world.set_arrays(**arrays)
    assert stepped_world.state_text() == before


@pytest.mark.parametrize("cells, error, message", BAD_CELLS)
def test_drawing_from_cells_refuses_what_is_no_ocean_and_changes_nothing(stepped_world, cells, error, message):
    with raises_exactly(error, message):
        planet_pelik.World.from_cells(cells)
    before = stepped_world.state_text()
    with raises_exactly(error, message):
        stepped_world.set_cells(cells)
    assert stepped_world.state_text() == before
