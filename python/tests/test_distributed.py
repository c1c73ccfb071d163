"""Sweeps on a Dask cluster of two worker processes on the loopback address:
the same DataFrame as the local sweep, in the same order, even when a worker
dies mid-sweep. Every wait is bounded."""

import os
import threading
import time
from typing import Any

import pandas as pd
import pytest

import planet_pelik
from conftest import busy_worker, kill_own_child

distributed = pytest.importorskip("distributed")

SWEEP: dict[str, Any] = dict(seed=2, runs=3, generations=120, every=4, stop_when="sharks_extinct",
                             fish_gestation=[3, 6], stomach_size=[2, 10])


@pytest.fixture(scope="module")
def client():
    # Every server, the HTTP ones included, on the loopback address.
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1, host="127.0.0.1",
                                  dashboard_address=None, worker_dashboard_address="127.0.0.1:0",
                                  scheduler_kwargs={"dashboard_address": "127.0.0.1:0"}) as cluster:
        with distributed.Client(cluster, timeout="30s") as client:
            yield client


@pytest.mark.parametrize("runs, generations, every, threads", [
    (64, 500, 1, 2), (64, 2000, 1, 2), (1000, 100, 1, 2), (1000, 100, 1, 16), (7, 2000, 1, 2),
    (64, 0, 1, 2), (10, 10**6, 1, 2), (3, 10**7, 1, 2), (500, 10**6, 100, 8)])
def test_chunks_cover_the_runs_shrinking_and_worth_their_cost(runs, generations, every, threads):
    from planet_pelik import _distributed
    smallest, largest = _distributed.chunk_sizes(runs, generations, every, threads)
    bounds = _distributed.shrinking_bounds(5, 5 + runs, threads, smallest, largest)
    sizes = [end - first for first, end in bounds]
    assert [first for first, _ in bounds] == [5 + sum(sizes[:k]) for k in range(len(sizes))]
    assert sum(sizes) == runs and sizes == sorted(sizes, reverse=True)
    rows_per_run = generations // every + 2
    assert max(sizes) * rows_per_run <= _distributed.MAX_CHUNK_ROWS or max(sizes) == 1
    for size in sizes[:-1]:  # each chunk but the remainder is worth Dask's cost, unless memory forbids
        assert (size * (generations + 1) >= _distributed.MIN_CHUNK_GENERATIONS
                or (size + 1) * rows_per_run > _distributed.MAX_CHUNK_ROWS)
    # Big enough sweeps are cut finely enough for every thread to take a share and for progress to move.
    if runs * (generations + 1) >= 8 * threads * _distributed.MIN_CHUNK_GENERATIONS:
        assert len(bounds) >= min(runs, _distributed.CHUNKS_PER_THREAD * threads)


@pytest.mark.parametrize("chunk_runs", [1, 5, None])
def test_cluster_sweep_is_the_local_sweep(client, chunk_runs):
    seen = []
    frame = planet_pelik.sweep(client=client, chunk_runs=chunk_runs, timeout=60,
                               progress=lambda done, runs: seen.append((done, runs)), **SWEEP)
    pd.testing.assert_frame_equal(frame, planet_pelik.sweep(**SWEEP), check_exact=True)
    assert frame.attrs["title"] == planet_pelik.sweep(**SWEEP).attrs["title"]
    assert seen[-1] == (12, 12) and [done for done, _ in seen] == sorted(done for done, _ in seen)


def test_a_fresh_seed_is_drawn_once_for_every_chunk(client):
    frame = planet_pelik.sweep(client=client, chunk_runs=1, timeout=60, runs=4, generations=3)
    first = int(frame["seed"].iloc[0])
    expected = planet_pelik.sweep(seed=first, runs=4, generations=3)
    pd.testing.assert_frame_equal(frame, expected, check_exact=True)


def test_a_sweep_that_takes_too_long_times_out(client):
    with pytest.raises(TimeoutError, match="did not finish within 0.2 s"):
        planet_pelik.sweep(client=client, timeout=0.2, seed=1, runs=64, generations=3000, chunk_runs=1)
    # The cancelled chunks leave the cluster free for the next test.
    deadline = time.monotonic() + 30
    while any(client.processing().values()) and time.monotonic() < deadline:
        time.sleep(0.1)


def test_a_worker_killed_mid_sweep_changes_nothing(client):
    long_sweep: dict[str, Any] = dict(seed=9, runs=16, generations=1500, fish_gestation=[3, 6])
    expected = planet_pelik.sweep(**long_sweep)
    pids = client.run(os.getpid)
    result: dict[str, pd.DataFrame] = {}
    sweeping = threading.Thread(target=lambda: result.update(
        frame=planet_pelik.sweep(client=client, chunk_runs=2, timeout=120, **long_sweep)))
    sweeping.start()
    victim = busy_worker(client, sweeping)
    kill_own_child(pids[victim])
    sweeping.join(150)
    assert not sweeping.is_alive()
    assert victim not in client.scheduler_info()["workers"]
    pd.testing.assert_frame_equal(result["frame"], expected, check_exact=True)


def test_cluster_sweep_with_summary_first_run_and_start_is_the_local_sweep(client):
    duel = [(50, 50, 2, 0, 20), (49, 50, 1, 3, 0), (51, 50, 1, 0, 0)]
    arguments: dict[str, Any] = dict(summary=True, first_run=3, start=duel, **SWEEP)
    rows, summary = planet_pelik.sweep(client=client, chunk_runs=2, timeout=60, **arguments)
    local_rows, local_summary = planet_pelik.sweep(**arguments)
    pd.testing.assert_frame_equal(rows, local_rows, check_exact=True)
    pd.testing.assert_frame_equal(summary, local_summary, check_exact=True)
    assert list(summary["run"]) == list(range(3, 12))


def test_cluster_sweep_with_summary_and_spatial_measures_is_the_local_sweep(client):
    arguments: dict[str, Any] = dict(summary=True, spatial=True, max_distance=6, transient=5, **SWEEP)
    rows, summary, spatial = planet_pelik.sweep(client=client, chunk_runs=3, timeout=60, **arguments)
    local = planet_pelik.sweep(**arguments)
    for got, expected in zip((rows, summary, spatial), local):
        pd.testing.assert_frame_equal(got, expected, check_exact=True)
    assert summary["fish_late_mean"].notna().all()
