"""Shared fixtures: the real planet-pelik-sim, whose path the build passes in
PELIK_RUNNER, and small worlds and states to compare against."""

import os
import re
import subprocess
import zlib

import pytest

import planet_pelik


@pytest.fixture(scope="session")
def runner_program():
    path = os.environ.get("PELIK_RUNNER")
    if not path:
        pytest.skip("PELIK_RUNNER does not name planet-pelik-sim (ctest sets it)")
    return path


@pytest.fixture
def run_runner(runner_program, tmp_path):
    """Runs planet-pelik-sim in tmp_path; returns its standard output as bytes."""

    def run(*args):
        done = subprocess.run([runner_program, *map(str, args)], cwd=tmp_path, capture_output=True, timeout=120)
        assert done.returncode == 0, done.stderr.decode()
        return done.stdout

    return run


def sealed(state_text):
    """The state with its last line, the CRC-32 of every line before it, made anew, as after editing by hand."""
    body = state_text[:state_text.rindex("crc32 ")]
    return f"{body}crc32 {zlib.crc32(body.encode()):08x}\n"


def with_cells(state_text, cells):
    """The state with its current grid replaced by the given (x, y, kind, breedTimer, stomach) cells."""
    head, rest = state_text.split("\ncurrent ", 1)
    count, rest = rest.split("\n", 1)
    tail = rest.split("\n", int(count))[-1]
    lines = [f"{x} {y} {kind} {timer} {stomach}" for x, y, kind, timer, stomach in cells]
    return sealed("\n".join([head, f"current {len(cells)}", *lines, tail]))


@pytest.fixture
def stepped_world():
    """A world five generations after its fish and sharks went in."""
    world = planet_pelik.World(seed=3)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(5)
    return world


def raises_exactly(error, message):
    """pytest.raises for the exception with exactly this message."""
    return pytest.raises(error, match="^" + re.escape(message) + r"\Z")
