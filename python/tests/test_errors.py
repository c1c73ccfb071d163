"""Bad arguments and damaged states: a clear exception, and nothing half-changed."""

import os

import pytest

import planet_pelik
from conftest import with_cells

BAD_PARAMETERS = [
    ({"fish_gestaton": 3}, TypeError, "unknown parameter 'fish_gestaton'; the parameters are fish_pop, "
                                      "fish_gestation, shark_pop, shark_gestation, stomach_size"),
    ({"fish_pop": "3"}, TypeError, "fish_pop must be an integer, not str"),
    ({"fish_pop": 1.5}, TypeError, "fish_pop must be an integer, not float"),
    ({"fish_pop": True}, TypeError, "fish_pop must be an integer, not bool"),
    ({"stomach_size": 2**31}, ValueError, "stomach_size must lie in -2147483648..2147483647, got 2147483648"),
    ({"shark_pop": -2**31 - 1}, ValueError, "shark_pop must lie in -2147483648..2147483647"),
    ({"seed": -1}, ValueError, "seed must lie in 0..4294967295, got -1"),
    ({"seed": 2**32}, ValueError, "seed must lie in 0..4294967295"),
    ({"seed": "7"}, TypeError, "seed must be an integer, not str"),
]


@pytest.mark.parametrize("arguments, error, message", BAD_PARAMETERS)
def test_a_world_refuses_bad_arguments(arguments, error, message):
    with pytest.raises(error, match="^" + message.replace("(", r"\(").replace(".", r"\.")):
        planet_pelik.World(**arguments)


@pytest.mark.parametrize("arguments, error, message", BAD_PARAMETERS)
def test_a_sweep_refuses_the_same_bad_arguments(arguments, error, message):
    (name,) = arguments
    with pytest.raises(error, match=f"^(unknown parameter ')?{name}"):
        planet_pelik.sweep(generations=1, **arguments)


BAD_SWEEPS = [
    ({"fish_gestation": []}, ValueError, "fish_gestation holds no values"),
    ({"fish_gestation": "3,6"}, TypeError, "fish_gestation takes an integer, or a list or range of integers, not str"),
    ({"fish_gestation": [3, 6.0]}, TypeError, "fish_gestation must be an integer, not float"),
    ({"fish_gestation": range(0, 10**9)}, ValueError, "fish_gestation has 1000000000 values; a sweep takes at most"),
    ({"fish_gestation": (n for n in range(2_000_000))}, ValueError, "fish_gestation has more than 1000000 values"),
    ({"fish_pop": range(2000), "shark_pop": range(2000), "stomach_size": range(1000)}, ValueError,
     "the sweep would hold more than 2147483647 runs"),
    ({"runs": 0}, ValueError, "runs must lie in 1..2147483647, got 0"),
    ({"generations": -1}, ValueError, "generations must lie in 0..2147483647"),
    ({"every": 0}, ValueError, "every must lie in 1..2147483647"),
    ({"stop_when": "fish"}, ValueError, "stop_when takes 'never', 'fish-extinct', 'sharks-extinct' or "
                                        "'either-extinct', got 'fish'"),
    ({"stop_when": None}, TypeError, "stop_when must be a string, not NoneType"),
    ({"jobs": 0}, ValueError, "jobs must lie in 1..2147483647"),
    ({"chunk_runs": 4}, TypeError, "chunk_runs and timeout apply to a sweep on a cluster"),
]


@pytest.mark.parametrize("arguments, error, message", BAD_SWEEPS)
def test_a_sweep_refuses_bad_options(arguments, error, message):
    with pytest.raises(error, match=message.replace(".", r"\.").replace("(", r"\(")):
        planet_pelik.sweep(**{"generations": 1, **arguments})


def test_run_takes_one_value_per_parameter():
    with pytest.raises(TypeError, match="run\\(\\) takes one integer for fish_gestation, not list; sweep"):
        planet_pelik.run(fish_gestation=[3, 6])


@pytest.fixture
def world():
    world = planet_pelik.World(seed=12)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(3)
    return world


@pytest.mark.parametrize("change, error", [
    (lambda world: setattr(world, "fish_gestation", 2**31), ValueError),
    (lambda world: setattr(world, "stomach_size", None), TypeError),
    (lambda world: world.step(-1), ValueError),
    (lambda world: world.step(2.5), TypeError),
    (lambda world: world.initialize(seed=2**32), ValueError),
    (lambda world: world.load_state(), TypeError),
    (lambda world: world.load_state("x", path="y"), TypeError),
])
def test_a_refused_call_leaves_the_world_as_it_was(world, change, error):
    before = world.save_state()
    with pytest.raises(error):
        change(world)
    assert world.save_state() == before


def damaged(text):
    lines = text.split("\n")
    return {
        "truncated": ("\n".join(lines[:200]), "line 201: the file ends where"),
        "other version": (text.replace("planet-pelik-state 1", "planet-pelik-state 2", 1), "line 1:"),
        "short random line": ("\n".join(lines[:8] + ["random 5"] + lines[9:]),
                              "line 9: expected 'random' and 625 numbers"),
        "unknown kind": (with_cells(text, [(1, 1, 7, 0, 0)]), "line 112: kind must lie in 0..2, got 7"),
        "cell off the ocean": (with_cells(text, [(100, 1, 1, 0, 0)]), "line 112: x must lie in 0..99, got 100"),
        "not a state": ("50 50 2 0 20\n", "line 1:"),
    }


@pytest.mark.parametrize("damage", ["truncated", "other version", "short random line", "unknown kind",
                                    "cell off the ocean", "not a state"])
def test_a_damaged_state_is_refused_with_its_line_and_changes_nothing(world, tmp_path, damage):
    before = world.save_state()
    text, where = damaged(before)[damage]
    with pytest.raises(ValueError, match="^cannot load the state: " + where):
        world.load_state(text)
    (tmp_path / "bad.state").write_text(text)
    with pytest.raises(ValueError, match=f"^cannot load '{tmp_path}/bad.state': " + where):
        world.load_state(path=tmp_path / "bad.state")
    assert world.save_state() == before


@pytest.mark.parametrize("name, error", [("missing.state", FileNotFoundError), (".", IsADirectoryError)])
def test_a_state_file_that_cannot_be_read_raises_the_os_error(world, tmp_path, name, error):
    before = world.save_state()
    with pytest.raises(error):
        world.load_state(path=tmp_path / name)
    assert world.save_state() == before


def test_save_state_replaces_a_file_whole_or_not_at_all(world, tmp_path):
    target = tmp_path / "ocean.state"
    target.write_text("an older state")
    with pytest.raises(OSError, match="cannot open '.*/no-folder/ocean.state' for writing"):
        world.save_state(path=tmp_path / "no-folder" / "ocean.state")
    with pytest.raises(ValueError, match="standard output"):
        world.save_state(path="-")
    assert target.read_text() == "an older state"
    world.save_state(path=target)
    assert target.read_text() == world.save_state()
    assert sorted(os.listdir(tmp_path)) == ["ocean.state"]
    reloaded = planet_pelik.World()
    reloaded.load_state(path=str(target))
    assert reloaded.save_state() == world.save_state()


HOSTILE = "x\n\x1b[2J"
ECHOES = {
    "parameter name": lambda world, bad: planet_pelik.World(**{HOSTILE: 1}),
    "stop_when": lambda world, bad: planet_pelik.sweep(generations=1, stop_when=HOSTILE),
    "state path": lambda world, bad: world.load_state(path=bad),
}


@pytest.mark.parametrize("echo", ECHOES)
def test_a_word_echoed_in_an_error_is_escaped(world, tmp_path, echo):
    bad = tmp_path / f"bad{HOSTILE}.state"
    bad.write_text("50 50 2 0 20\n")
    with pytest.raises((TypeError, ValueError)) as caught:
        ECHOES[echo](world, bad)
    message = str(caught.value)
    assert repr(HOSTILE)[1:-1] in message
    assert message.isprintable(), message
