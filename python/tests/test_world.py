"""World: the ocean from Python, its arrays, its commands, its threads."""

import copy
import os
import pickle
import signal
import threading

import numpy as np
import pytest

import planet_pelik
from conftest import with_cells

GRIDS = ["kinds", "breed_timers", "stomachs", "priorities"]


@pytest.fixture
def stepped_world():
    world = planet_pelik.World(seed=3)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(5)
    return world


@pytest.fixture
def drawn_world():
    """An otherwise empty ocean with a fish at (3, 70) and a shark at (50, 2)."""
    world = planet_pelik.World(seed=1)
    world.load_state(with_cells(world.save_state(), [(3, 70, 1, 4, 0), (50, 2, 2, 6, 9)]))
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
    lines = stepped_world.save_state().split("\npriorities\n", 1)[1].split("\n")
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
    assert [getattr(world, name) for name in planet_pelik.parameter_names()] == [150, 5, 0, 10, 10]
    world.fish_pop = np.int64(12)
    world.put_in_fish()
    world.put_in_sharks()
    assert 0 < world.count().fish <= 12 and world.count().sharks == 0


@pytest.mark.parametrize("duplicate", [lambda world: pickle.loads(pickle.dumps(world)), copy.copy, copy.deepcopy])
def test_pickle_and_copy_carry_the_whole_world(stepped_world, duplicate):
    twin = duplicate(stepped_world)
    assert twin.save_state() == stepped_world.save_state()
    twin.step(7)
    stepped_world.step(7)
    assert twin.save_state() == stepped_world.save_state()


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
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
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
    assert again.save_state() == world.save_state()


def test_ctrl_c_stops_a_local_sweep():
    interrupt_soon()
    with pytest.raises(KeyboardInterrupt):
        planet_pelik.sweep(seed=1, runs=100_000, generations=1000, jobs=2)
