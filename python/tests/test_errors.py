"""Bad arguments and damaged states: a clear exception, and nothing half-changed."""

import copy
import io
import os
import pickle
import re
from typing import Any

import numpy as np
import pandas as pd
import pytest

import planet_pelik
from planet_pelik import _core
from conftest import raises_exactly, with_cells

PARAMETER_NAMES = "fish_pop, fish_gestation, shark_pop, shark_gestation, stomach_size, width, height"

BAD_PARAMETERS: list[tuple[dict[str, Any], type[Exception], str]] = [
    ({"fish_gestaton": 3}, TypeError, f"unknown parameter 'fish_gestaton'; the parameters are {PARAMETER_NAMES}"),
    ({"fish_pop": "3"}, TypeError, "fish_pop must be an integer, not str"),
    ({"fish_pop": 1.5}, TypeError, "fish_pop must be an integer, not float"),
    ({"fish_pop": True}, TypeError, "fish_pop must be an integer, not bool"),
    ({"fish_pop": np.bool_(True)}, TypeError, "fish_pop must be an integer, not bool_"),
    ({"stomach_size": 2**31}, ValueError, "stomach_size must lie in -2147483648..2147483647, got 2147483648"),
    ({"shark_pop": -2**31 - 1}, ValueError, "shark_pop must lie in -2147483648..2147483647, got -2147483649"),
    ({"seed": -1}, ValueError, "seed must lie in 0..4294967295, got -1"),
    ({"seed": 2**32}, ValueError, "seed must lie in 0..4294967295, got 4294967296"),
    ({"seed": "7"}, TypeError, "seed must be an integer, not str"),
    ({"seed": True}, TypeError, "seed must be an integer, not bool"),
    ({"seed": np.bool_(True)}, TypeError, "seed must be an integer, not bool_"),
]


@pytest.mark.parametrize("arguments, error, message", BAD_PARAMETERS)
def test_a_world_refuses_bad_arguments(arguments, error, message):
    with raises_exactly(error, message):
        planet_pelik.World(**arguments)


@pytest.mark.parametrize("arguments, error, message", BAD_PARAMETERS)
def test_a_sweep_refuses_the_same_bad_arguments(arguments, error, message):
    if "seed" not in arguments:  # a sweep's parameter takes lists too, and says so
        message = message.replace(" must be an integer, ", " takes an integer, or a list or range of integers, ")
    with raises_exactly(error, message):
        planet_pelik.sweep(generations=1, **arguments)


BAD_SWEEPS: list[tuple[dict[str, Any], type[Exception], str]] = [
    ({"fish_gestation": []}, ValueError, "fish_gestation holds no values"),
    ({"fish_gestation": "3,6"}, TypeError, "fish_gestation takes an integer, or a list or range of integers, not str"),
    ({"fish_gestation": {3: "a", 6: "b"}}, TypeError,
     "fish_gestation takes an integer, or a list or range of integers, not dict"),
    ({"fish_gestation": [3, 6.0]}, TypeError, "fish_gestation must be an integer, not float"),
    ({"fish_gestation": [3, np.bool_(False)]}, TypeError, "fish_gestation must be an integer, not bool_"),
    ({"fish_gestation": range(0, 10**9)}, ValueError,
     "fish_gestation has 1000000000 values; a sweep takes at most 1000000"),
    ({"fish_gestation": (n for n in range(2_000_000))}, ValueError,
     "fish_gestation has more than 1000000 values; a sweep takes at most that many"),
    ({"fish_pop": range(2000), "shark_pop": range(2000), "stomach_size": range(1000)}, ValueError,
     "the sweep would hold more than 2147483647 runs"),
    ({"runs": 0}, ValueError, "runs must lie in 1..2147483647, got 0"),
    ({"generations": -1}, ValueError, "generations must lie in 0..2147483647, got -1"),
    ({"every": 0}, ValueError, "every must lie in 1..2147483647, got 0"),
    ({"stop_when": "fish"}, ValueError,
     "stop_when takes 'never', 'fish_extinct', 'sharks_extinct' or 'either_extinct', got 'fish'"),
    ({"stop_when": None}, TypeError, "stop_when must be a string, not NoneType"),
    ({"jobs": 0}, ValueError, "jobs must lie in 1..2147483647, got 0"),
    ({"chunk_runs": 4}, TypeError, "chunk_runs and timeout apply to a sweep on a cluster (client=...)"),
]


@pytest.mark.parametrize("arguments, error, message", BAD_SWEEPS)
def test_a_sweep_refuses_bad_options(arguments, error, message):
    options: dict[str, Any] = {"generations": 1, **arguments}
    with raises_exactly(error, message):
        planet_pelik.sweep(**options)


BAD_POINTS: list[tuple[Any, dict[str, Any], type[Exception], str]] = [
    ([], {}, ValueError, "points holds no points"),
    (pd.DataFrame({"fish_pop": []}), {}, ValueError, "points holds no points"),
    ({"fish_pop": [1]}, {}, TypeError, "points must be a DataFrame, a list of dicts or a path, not dict"),
    (b"fish_pop", {}, TypeError, "points must be a DataFrame, a list of dicts or a path, not bytes"),
    ([{"fish_pop": 1}, (2,)], {}, TypeError, "point 1 is a tuple, not a dict"),
    ([{"fish_pop": 1}, {"fish_pop": 2, "shark_pop": 3}], {}, ValueError,
     "point 1 names ['fish_pop', 'shark_pop'], point 0 names ['fish_pop']"),
    ([{"fish-pop": 1}], {}, TypeError, f"unknown parameter 'fish-pop'; the parameters are {PARAMETER_NAMES}"),
    ([{"fish_pop": 1.5}], {}, TypeError, "points column fish_pop must be an integer, not float"),
    ([{"fish_pop": 2**31}], {}, ValueError,
     "points column fish_pop must lie in -2147483648..2147483647, got 2147483648"),
    (pd.DataFrame({"fish_pop": [1.0, None]}), {}, TypeError, "points column fish_pop must be an integer, not float"),
    ([{"fish_pop": 1}], {"fish_pop": 2}, ValueError,
     "the points= argument names fish_pop, so fish_pop cannot be used with it"),
    ([{"fish_pop": 1}], {"shark_pop": [2, 3]}, ValueError, "shark_pop takes one value with points"),
    (pd.DataFrame({"fish_pop": np.zeros(2**22 + 1, dtype=np.int64)}), {}, ValueError,
     "points has 4194305 points; a sweep takes at most 4194304"),
]


@pytest.mark.parametrize("points, keywords, error, message", BAD_POINTS)
def test_a_sweep_refuses_bad_points(points, keywords, error, message):
    with raises_exactly(error, message):
        planet_pelik.sweep(generations=1, points=points, **keywords)


def test_point_summary_needs_the_runs_of_a_frame_it_did_not_make():
    frame = planet_pelik.sweep(seed=1, runs=2, generations=3)
    with raises_exactly(ValueError, "point_summary() needs runs= for a frame that sweep() did not make"):
        planet_pelik.point_summary(pd.read_csv(io.StringIO(frame.to_csv(index=False))))
    with raises_exactly(ValueError, "the rows have no column 'sharks'"):
        planet_pelik.point_summary(frame.drop(columns="sharks"))


def test_run_takes_one_value_per_parameter():
    with raises_exactly(TypeError,
                        "run() takes one integer for fish_gestation, not list; sweep() takes lists and ranges"):
        planet_pelik.run(fish_gestation=[3, 6])  # type: ignore[arg-type]


@pytest.mark.parametrize("change, error", [
    (lambda world: setattr(world, "fish_gestation", 2**31), ValueError),
    (lambda world: setattr(world, "stomach_size", None), TypeError),
    (lambda world: world.step(-1), ValueError),
    (lambda world: world.step(2.5), TypeError),
    (lambda world: world.initialize(seed=2**32), ValueError),
    (lambda world: world.initialize(seed=np.bool_(False)), TypeError),
    (lambda world: world.load_state(), TypeError),
    (lambda world: world.load_state("x", path="y"), TypeError),
    (lambda world: world.load_state(3), TypeError),
    (lambda world: world.load_state_text(b"planet-pelik-state 1\n"), TypeError),
    (lambda world: world.__init__(seed=1), TypeError),
    (lambda world: world.__setstate__(("not a state",)), TypeError),
    (lambda world: world.__setstate__((world.state_text(),)), TypeError),
])
def test_a_refused_call_leaves_the_world_as_it_was(stepped_world, change, error):
    before = stepped_world.state_text()
    with pytest.raises(error):
        change(stepped_world)
    assert stepped_world.state_text() == before


def damaged(text):
    lines = text.split("\n")
    return {
        "truncated": ("\n".join(lines[:200]), "line 201: the file ends where"),
        "other version": (text.replace("planet-pelik-state 3", "planet-pelik-state 4", 1), "line 1:"),
        "changed after saving": (text.replace("\niterations 5\n", "\niterations 6\n", 1),
                                 "the contents do not match the checksum"),
        "short random line": ("\n".join(lines[:10] + ["random 5"] + lines[11:]),
                              "line 11: expected 'random' and 625 numbers"),
        "unknown kind": (with_cells(text, [(1, 1, 7, 0, 0)]), "line 114: kind must lie in 0..2, got 7"),
        "cell off the ocean": (with_cells(text, [(100, 1, 1, 0, 0)]), "line 114: x must lie in 0..99, got 100"),
        "not a state": ("50 50 2 0 20\n", "line 1:"),
    }


@pytest.mark.parametrize("damage", ["truncated", "other version", "changed after saving", "short random line",
                                    "unknown kind", "cell off the ocean", "not a state"])
def test_a_damaged_state_is_refused_with_its_line_and_changes_nothing(stepped_world, tmp_path, damage):
    before = stepped_world.state_text()
    text, where = damaged(before)[damage]
    with pytest.raises(ValueError, match="^" + re.escape("cannot load the state: " + where)):
        stepped_world.load_state_text(text)
    (tmp_path / "bad.state").write_text(text)
    with pytest.raises(ValueError, match="^" + re.escape(f"cannot load '{tmp_path}/bad.state': " + where)):
        stepped_world.load_state(tmp_path / "bad.state")
    assert stepped_world.state_text() == before


@pytest.mark.parametrize("name, error", [("missing.state", FileNotFoundError), (".", IsADirectoryError)])
def test_a_state_file_that_cannot_be_read_raises_the_os_error(stepped_world, tmp_path, name, error):
    before = stepped_world.state_text()
    with pytest.raises(error):
        stepped_world.load_state(tmp_path / name)
    assert stepped_world.state_text() == before


def test_an_earlier_failure_does_not_stop_a_good_file_from_loading(stepped_world, tmp_path):
    stepped_world.save_state(tmp_path / "good.state")
    other = planet_pelik.World(seed=1)
    with pytest.raises(IsADirectoryError):
        other.load_state(tmp_path)  # leaves errno at EISDIR
    other.load_state(tmp_path / "good.state")
    assert other.state_text() == stepped_world.state_text()


def test_save_state_replaces_a_file_whole_or_not_at_all(stepped_world, tmp_path):
    target = tmp_path / "ocean.state"
    target.write_text("an older state")
    with pytest.raises(OSError, match="^" + re.escape(f"cannot open '{tmp_path}/no-folder/ocean.state' for writing")):
        stepped_world.save_state(tmp_path / "no-folder" / "ocean.state")
    with raises_exactly(ValueError, "save_state(path) writes a file; '-' would be standard output"):
        stepped_world.save_state("-")
    assert target.read_text() == "an older state"
    stepped_world.save_state(target)
    assert target.read_text() == stepped_world.state_text()
    assert sorted(os.listdir(tmp_path)) == ["ocean.state"]
    reloaded = planet_pelik.World()
    reloaded.load_state(str(target))
    assert reloaded.state_text() == stepped_world.state_text()


NEVER_INITIALISED = "planet_pelik._core.World object was never initialised (made by __new__ without __init__)"


@pytest.mark.parametrize("use", [
    lambda world: world.count(),
    lambda world: world.step(1),
    lambda world: world.initialize(1),
    lambda world: world.empty(),
    lambda world: world.put_in_fish(),
    lambda world: world.put_in_sharks(),
    lambda world: world.picture(),
    lambda world: world.state_text(),
    lambda world: world.save_state("never-written.state"),
    lambda world: world.load_state_text("x"),
    lambda world: world.iterations,
    lambda world: world.seed,
    lambda world: world.kinds,
    lambda world: world.fish_pop,
    lambda world: setattr(world, "fish_pop", 3),
    lambda world: repr(world),
    lambda world: world.__getstate__(),
    lambda world: copy.copy(world),
], ids=["count", "step", "initialize", "empty", "put_in_fish", "put_in_sharks", "picture", "state_text",
        "save_state", "load_state_text", "iterations", "seed", "kinds", "fish_pop", "set fish_pop", "repr",
        "getstate", "copy"])
def test_a_world_never_initialised_refuses_every_method(use, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    world = planet_pelik.World.__new__(planet_pelik.World)
    with raises_exactly(TypeError, NEVER_INITIALISED):
        use(world)
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("state, error", [
    (("not a state",), ValueError),
    (("",), ValueError),
    ((), TypeError),
    ((1,), TypeError),
    (("a", "b"), TypeError),
    ("planet-pelik-state 1", TypeError),
])
def test_unpickling_a_bad_state_leaves_the_world_uninitialised(state, error):
    world = planet_pelik.World.__new__(planet_pelik.World)
    with pytest.raises(error):
        world.__setstate__(state)
    with raises_exactly(TypeError, NEVER_INITIALISED):
        world.count()
    world.__init__(seed=4)  # type: ignore[misc]  # what unpickling would do next
    assert world.count() == (0, 0) and world.seed == 4


@pytest.mark.parametrize("use", [
    lambda experiment: experiment.rows(),
    lambda experiment: experiment.run_count,
    lambda experiment: experiment.arguments(),
    lambda experiment: pickle.dumps(experiment),
    lambda experiment: [experiment.__setstate__(_core.Experiment(seed=1).arguments()) for _ in range(2)],
], ids=["rows", "run_count", "arguments", "pickle", "setstate twice"])
def test_the_private_experiment_refuses_the_same_misuse(use):
    experiment = _core.Experiment.__new__(_core.Experiment)
    with pytest.raises(TypeError, match="^" + re.escape("planet_pelik._core.Experiment")):
        use(experiment)


HOSTILE = "x\n\x1b[2J"
ECHOES = {
    "parameter name": lambda world, bad: planet_pelik.World(**{HOSTILE: 1}),
    "stop_when": lambda world, bad: planet_pelik.sweep(generations=1, stop_when=HOSTILE),
    "state path": lambda world, bad: world.load_state(bad),
}


@pytest.mark.parametrize("echo", ECHOES)
def test_a_word_echoed_in_an_error_is_escaped(stepped_world, tmp_path, echo):
    bad = tmp_path / f"bad{HOSTILE}.state"
    bad.write_text("50 50 2 0 20\n")
    with pytest.raises((TypeError, ValueError)) as caught:
        ECHOES[echo](stepped_world, bad)
    message = str(caught.value)
    assert repr(HOSTILE)[1:-1] in message
    assert message.isprintable(), message
