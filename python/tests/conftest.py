"""Shared fixtures: the real planet-pelik-sim, whose path the build passes in
PELIK_RUNNER, and small worlds and states to compare against."""

import importlib.util
import os
import pathlib
import re
import signal
import subprocess
import time
import zlib

import pytest

import planet_pelik


EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def load_example(name):
    """The script examples/NAME.py as a fresh module (its main guard keeps it from running)."""
    spec = importlib.util.spec_from_file_location(name, EXAMPLES / f"{name}.py")
    assert spec is not None and spec.loader is not None
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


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


def kill_own_child(pid):
    """Kills a process this one started, such as a worker of a LocalCluster,
    named by an id that another process reported.

    The id is checked before use: it must name a live child of this process.
    A pidfd holds that process from the check to the signal, so an id the
    system has given to another process since is never signalled."""
    assert isinstance(pid, int) and pid > 1 and pid != os.getpid(), f"not a child's process id: {pid!r}"
    held = os.pidfd_open(pid)
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
            parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        assert parent == os.getpid(), f"process {pid} is not a child of this one (its parent is {parent})"
        signal.pidfd_send_signal(held, signal.SIGKILL)
    finally:
        os.close(held)


def busy_worker(client, sweeping):
    """A worker computing a chunk once some chunk has finished: mid-sweep."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and sweeping.is_alive():
        counts = client.run_on_scheduler(lambda dask_scheduler: (
            sum(1 for task in dask_scheduler.tasks.values() if task.state == "memory"),
            [worker.address for worker in dask_scheduler.workers.values() if worker.processing]))
        finished, processing = counts
        if finished and processing:
            return processing[0]
        time.sleep(0.02)
    pytest.fail("no worker was computing a chunk mid-sweep")
