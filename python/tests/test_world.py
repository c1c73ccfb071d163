"""World: the ocean from Python, its arrays, its commands, its threads."""

import copy
import inspect
import os
import pickle
import re
import signal
import time
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import planet_pelik
from conftest import with_cells

GRIDS = ["kinds", "breed_timers", "stomachs", "priorities"]


@pytest.fixture
def drawn_world():
    """An otherwise empty ocean with a fish at (3, 70) and a shark at (50, 2)."""
    world = planet_pelik.World(seed=1)
    world.load_state_text(with_cells(world.state_text(), [(3, 70, 1, 4, 0), (50, 2, 2, 6, 9)]))
    return world


@pytest.mark.parametrize("name", GRIDS)
def test_grids_are_read_only_int32_copies_of_the_moment(stepped_world, name):
    before = getattr(stepped_world, name)
    assert before.shape == (100, 100) and before.dtype == np.int32
    with pytest.raises(ValueError, match="read-only"):
        before[0, 0] = 5
    kept = before.copy()
    stepped_world.initialize(seed=99)
    stepped_world.put_in_fish()
    stepped_world.step(3)
    assert np.array_equal(before, kept)
    assert not np.array_equal(getattr(stepped_world, name), kept)


def test_grids_and_picture_are_indexed_x_then_y(drawn_world):
    kinds = drawn_world.kinds
    assert (kinds[3, 70], kinds[70, 3], kinds[50, 2], kinds[2, 50]) == (1, 0, 2, 0)
    assert np.count_nonzero(kinds) == 2
    assert (drawn_world.breed_timers[3, 70], drawn_world.stomachs[50, 2], drawn_world.breed_timers[50, 2]) == (4, 9, 6)
    palette = planet_pelik.palette()
    picture = drawn_world.picture()
    assert picture.shape == (300, 300, 3) and picture.dtype == np.uint8
    # Each cell is a 3 x 3 square, rows y and columns x, as the window paints it.
    assert tuple(picture[70 * 3 + 2, 3 * 3]) == palette["fish"]
    assert tuple(picture[2 * 3, 50 * 3 + 2]) == palette["sharks"]
    assert tuple(picture[3 * 3, 70 * 3]) == palette["water"]
    assert np.count_nonzero(np.any(picture != palette["water"], axis=2)) == 2 * 9


def test_priorities_are_the_saved_lines_one_column_x_per_line(stepped_world):
    lines = stepped_world.state_text().split("\npriorities\n", 1)[1].split("\n")
    for x in (0, 37, 99):
        assert stepped_world.priorities[x].tolist() == [int(word) for word in lines[x].split()]


def test_initialize_repeats_its_seed_and_keeps_the_parameters():
    world = planet_pelik.World(fish_gestation=2)
    first = world.seed
    world.put_in_fish()
    world.step(4)
    priorities = world.priorities
    assert world.initialize(first) == first
    assert (world.iterations, world.count(), world.fish_gestation) == (0, (0, 0), 2)
    assert np.array_equal(world.priorities, priorities)
    other = world.initialize()
    assert world.seed == other
    assert np.array_equal(planet_pelik.World(seed=other).priorities, world.priorities)


def test_empty_clears_the_cells_and_keeps_the_generation(stepped_world):
    priorities = stepped_world.priorities
    stepped_world.empty()
    assert stepped_world.count() == planet_pelik.Population(fish=0, sharks=0)
    assert not stepped_world.kinds.any() and not stepped_world.stomachs.any()
    assert stepped_world.iterations == 5
    assert np.array_equal(stepped_world.priorities, priorities)


def test_count_agrees_with_the_kinds(stepped_world):
    kinds = stepped_world.kinds
    assert stepped_world.count() == (np.count_nonzero(kinds == 1), np.count_nonzero(kinds == 2))


def test_parameters_are_attributes_named_like_the_runners_columns():
    world = planet_pelik.World(seed=1, shark_pop=0)
    assert [getattr(world, name) for name in planet_pelik.parameter_names()] == [150, 5, 0, 10, 10, 100, 100]
    world.fish_pop = np.int64(12)  # type: ignore[assignment]  # numpy's integers are taken too
    world.put_in_fish()
    world.put_in_sharks()
    assert 0 < world.count().fish <= 12 and world.count().sharks == 0


@pytest.mark.parametrize("duplicate", [lambda world: pickle.loads(pickle.dumps(world)), copy.copy, copy.deepcopy])
def test_pickle_and_copy_carry_the_whole_world(stepped_world, duplicate):
    twin = duplicate(stepped_world)
    assert twin.state_text() == stepped_world.state_text()
    twin.step(7)
    stepped_world.step(7)
    assert twin.state_text() == stepped_world.state_text()


def test_step_releases_the_gil_and_keeps_other_threads_off_the_world():
    world = planet_pelik.World(seed=4)
    world.put_in_fish()
    world.put_in_sharks()
    stepping = threading.Thread(target=world.step, args=(20000,))
    stepping.start()
    refused = None
    while stepping.is_alive() and refused is None:
        try:
            world.count()
        except RuntimeError as error:
            refused = error
    stepping.join()
    assert refused is not None and "another thread" in str(refused)
    assert world.iterations == 20000


def interrupt_soon():
    # To the main thread, as Ctrl-C reaches a Python program; no process id is involved.
    timer = threading.Timer(0.3, signal.pthread_kill, (threading.main_thread().ident, signal.SIGINT))
    timer.start()
    return timer


def test_ctrl_c_stops_a_step_between_generations():
    world = planet_pelik.World(seed=8)
    world.put_in_fish()
    world.put_in_sharks()
    interrupt_soon()
    with pytest.raises(KeyboardInterrupt):
        world.step(1_000_000)
    done = world.iterations
    assert 0 < done < 1_000_000
    again = planet_pelik.World(seed=8)
    again.put_in_fish()
    again.put_in_sharks()
    again.step(done)
    assert again.state_text() == world.state_text()


def test_ctrl_c_stops_a_local_sweep():
    interrupt_soon()
    with pytest.raises(KeyboardInterrupt):
        planet_pelik.sweep(seed=1, runs=100_000, generations=1000, jobs=2)


def test_repr_names_the_seed_generation_counts_and_parameters(stepped_world):
    fish, sharks = stepped_world.count()
    assert repr(stepped_world) == (
        f"<planet_pelik.World seed=3 iterations=5 fish={fish} sharks={sharks} "
        "fish_pop=150 fish_gestation=5 shark_pop=90 shark_gestation=10 stomach_size=10 width=100 height=100>")
    stepped_world.stomach_size = 4
    assert repr(stepped_world).endswith(" stomach_size=4 width=100 height=100>")


# (old spelling, the new one it stands for, whether the old one is
# deprecated): both must give the same world.
OLD_SPELLINGS = [
    ("step(n=...)", lambda world, tmp: world.step(n=4), lambda world, tmp: world.step(4), True),
    ("save_state()", lambda world, tmp: world.load_state_text(world.save_state()),
     lambda world, tmp: world.load_state_text(world.state_text()), True),
    ("load_state(text)", lambda world, tmp: world.load_state(planet_pelik.World(seed=9).state_text()),
     lambda world, tmp: world.load_state_text(planet_pelik.World(seed=9).state_text()), True),
    ("load_state(text=...)", lambda world, tmp: world.load_state(text=planet_pelik.World(seed=9).state_text()),
     lambda world, tmp: world.load_state_text(planet_pelik.World(seed=9).state_text()), True),
    ("load_state(path=...)", lambda world, tmp: world.load_state(path=tmp),
     lambda world, tmp: world.load_state(tmp), False),
    ("save_state(path=...)", lambda world, tmp: world.load_state_text(world.save_state(path=tmp) or tmp.read_text()),
     lambda world, tmp: world.load_state_text(world.save_state(tmp) or tmp.read_text()), False),
]


@pytest.mark.parametrize("old, new, deprecated", [case[1:] for case in OLD_SPELLINGS],
                         ids=[case[0] for case in OLD_SPELLINGS])
def test_old_spellings_still_work(old, new, deprecated, tmp_path):
    saved = tmp_path / "saved.state"
    planet_pelik.World(seed=11).save_state(saved)
    worlds = [planet_pelik.World(seed=3, shark_pop=20) for _ in range(2)]
    for world in worlds:
        world.put_in_fish()
        world.put_in_sharks()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        old(worlds[0], saved)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        new(worlds[1], saved)
    assert worlds[0].state_text() == worlds[1].state_text()
    assert [warning.category for warning in caught] == ([DeprecationWarning] if deprecated else [])


def test_the_runners_stop_words_and_the_experiment_class_still_work_with_a_warning():
    message = "stop_when='sharks-extinct' is deprecated; use 'sharks_extinct'"
    with pytest.warns(DeprecationWarning, match="^" + re.escape(message)):
        old = planet_pelik.run(seed=2, generations=20, stop_when="sharks-extinct", shark_pop=0)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        new = planet_pelik.run(seed=2, generations=20, stop_when="sharks_extinct", shark_pop=0)
    assert old.equals(new) and list(new.generation) == [0]
    with pytest.warns(DeprecationWarning, match="Experiment is private"):
        assert planet_pelik.Experiment is planet_pelik._core.Experiment


def public_callables():
    """Every public function, class and method of the package, with its name."""
    for name in planet_pelik.__all__:
        value = getattr(planet_pelik, name)
        if callable(value):
            yield name, value
        if isinstance(value, type):
            for attribute, member in vars(value).items():
                if not attribute.startswith("_") or attribute in ("__init__", "__setstate__", "__getstate__"):
                    yield f"{name}.{attribute}", member


@pytest.mark.parametrize("name, value", list(public_callables()),
                         ids=lambda value: value if isinstance(value, str) else "")
def test_every_public_name_has_a_docstring_and_typed_signatures(name, value):
    doc = (value.fget if isinstance(value, property) else value).__doc__ or ""
    assert doc.strip(), f"{name} has no docstring"
    signatures = [line for line in doc.splitlines() if re.match(r"\s*(\d+\. )?\w+\(", line)]
    if callable(value) and not isinstance(value, type) and not inspect.isfunction(value):
        assert signatures, f"{name} shows no signature"
    for signature in signatures:
        assert not re.search(r"(: |-> )object\b", signature), signature


def test_the_package_carries_its_version_and_type_stub():
    assert re.fullmatch(r"\d+\.\d+\.\d+", planet_pelik.__version__)
    package = os.path.dirname(planet_pelik.__file__)
    assert {"_core.pyi", "py.typed"} <= set(os.listdir(package))


# A thread busy in C++ while the interpreter exits: the main thread leaves,
# or Ctrl-C ends it. The process must end as Python ends, not abort.
EXITING = """
import os, signal, sys, threading
import planet_pelik

what, how = sys.argv[1:]
busy = threading.Event()
if what == "step":
    world = planet_pelik.World(seed=1)
    world.put_in_fish()
    world.put_in_sharks()
    threading.Thread(target=world.step, args=(10**6,), daemon=True).start()
    while not busy.is_set():
        try:
            world.count()
        except RuntimeError:
            busy.set()
else:
    threading.Thread(target=planet_pelik.sweep, kwargs=dict(
        seed=1, runs=100_000, generations=2000, jobs=2, progress=lambda done, runs: busy.set()), daemon=True).start()
    busy.wait()
print("busy", flush=True)
if how == "ctrl-c":
    threading.Event().wait()
"""


@pytest.mark.parametrize("what", ["step", "sweep"])
@pytest.mark.parametrize("how, status", [("leave", 0), ("ctrl-c", -signal.SIGINT)])
def test_exiting_while_a_thread_is_busy_ends_the_process_cleanly(what, how, status):
    process = subprocess.Popen([sys.executable, "-c", EXITING, what, how], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    try:
        assert process.stdout is not None
        assert process.stdout.readline() == "busy\n"
        if how == "ctrl-c":
            process.send_signal(signal.SIGINT)
        _, errors = process.communicate(timeout=60)
    finally:
        process.kill()
    assert "terminate called" not in errors
    assert process.returncode == status, errors


def test_ctrl_c_ends_the_wait_for_a_start_file_that_is_a_silent_fifo(tmp_path):
    fifo = tmp_path / "start.fifo"
    os.mkfifo(fifo)
    child = subprocess.Popen([sys.executable, "-c", "import sys, planet_pelik; planet_pelik.run(start=sys.argv[1])",
                              str(fifo)], stderr=subprocess.PIPE, text=True)
    writer = None
    try:
        # The writer's end opens once the child has opened the reader's; it then says nothing.
        deadline = time.monotonic() + 60
        while writer is None and time.monotonic() < deadline and child.poll() is None:
            try:
                writer = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:
                time.sleep(0.01)
        assert writer is not None, "the child never opened the FIFO"
        child.send_signal(signal.SIGINT)
        _, errors = child.communicate(timeout=60)
    finally:
        if writer is not None:
            os.close(writer)
        child.kill()
        child.wait()
    # An uncaught KeyboardInterrupt ends Python as SIGINT would.
    assert child.returncode == -signal.SIGINT and "\nKeyboardInterrupt" in errors, (child.returncode, errors)
