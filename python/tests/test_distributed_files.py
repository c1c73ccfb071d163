"""Cluster sweeps written to a path: the workers write their chunks beside
the CSV and the client joins them, giving the bytes of the local sweep's CSV
whether a worker or the client is killed on the way. Also the progress bar
and the warning for a cluster without workers. Everything listens on
127.0.0.1, and every wait is bounded."""

import json
import os
import re
import subprocess
import sys
import threading
import time
from pathlib import Path
from typing import Any, Callable

import pytest

import planet_pelik
from conftest import busy_worker, kill_own_child
from planet_pelik import _chunk_files, _core, _distributed

distributed = pytest.importorskip("distributed")

SWEEP: dict[str, Any] = dict(seed=2, runs=3, generations=120, every=4, stop_when="sharks_extinct",
                             fish_gestation=[3, 6], stomach_size=[2, 10])
# Long enough (a few seconds) for a process to be killed mid-sweep.
LONG_SWEEP: dict[str, Any] = dict(seed=9, runs=16, generations=1500, fish_gestation=[3, 6])


# Every server a cluster starts, its HTTP ones included, on the loopback address.
LOOPBACK: dict[str, Any] = dict(host="127.0.0.1", dashboard_address=None, worker_dashboard_address="127.0.0.1:0",
                                scheduler_kwargs={"dashboard_address": "127.0.0.1:0"})


def local_csv(**sweep: Any) -> bytes:
    return planet_pelik.sweep(**sweep).to_csv(index=False).encode()


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1, **LOOPBACK) as cluster:
        with distributed.Client(cluster, timeout="30s") as client:
            yield client


def chunk_folder(target: Path) -> Path:
    return target.with_name(target.name + ".planet-pelik-chunks")


@pytest.fixture
def client_writes_no_chunk(monkeypatch):
    """Only the workers write chunks: the client here would fail."""
    def refused(*args: Any) -> None:
        raise AssertionError("the client was sent a chunk's rows")
    monkeypatch.setattr(_chunk_files, "write_chunk", refused)


@pytest.mark.parametrize("chunk_runs", [1, 5, None])
def test_the_file_is_the_local_sweeps_csv(client, tmp_path, chunk_runs, client_writes_no_chunk):
    target = tmp_path / "runs.csv"
    seen: list[tuple[int, int]] = []
    result = planet_pelik.sweep(client=client, path=target, chunk_runs=chunk_runs, timeout=60,
                                progress=lambda done, runs: seen.append((done, runs)), **SWEEP)
    assert result is None
    assert target.read_bytes() == local_csv(**SWEEP)
    assert sorted(os.listdir(tmp_path)) == ["runs.csv"]  # chunks and temporary files gone
    assert seen[-1] == (12, 12) and [done for done, _ in seen] == sorted(done for done, _ in seen)


def test_workers_that_do_not_see_the_folder_send_their_rows(client, tmp_path):
    def blind() -> None:
        _chunk_files.sees = lambda folder, nonce: False

    def seeing() -> None:
        import importlib
        importlib.reload(_chunk_files)

    target = tmp_path / "runs.csv"
    client.run(blind)
    try:
        planet_pelik.sweep(client=client, path=target, chunk_runs=2, timeout=60, **SWEEP)
    finally:
        client.run(seeing)
    assert target.read_bytes() == local_csv(**SWEEP)
    assert sorted(os.listdir(tmp_path)) == ["runs.csv"]


def refuse_chunks_from(first_refused: int) -> Callable[[], None]:
    """For client.run: the workers' disk fills once they reach that run."""
    def full() -> None:
        write = _chunk_files.write_chunk

        def refuse(folder: str | os.PathLike[str], first: int, end: int, rows: dict[str, Any]) -> None:
            if first >= first_refused:
                raise OSError(28, f"No space left on device, writing runs {first}..{end - 1}")
            write(folder, first, end, rows)
        _chunk_files.write_chunk = refuse
    return full


def roomy() -> None:
    """For client.run: the workers' chunk files as they were."""
    import importlib
    importlib.reload(_chunk_files)


def test_a_chunk_that_fails_on_a_worker_fails_the_sweep_with_its_error(client, tmp_path):
    target = tmp_path / "runs.csv"
    target.write_text("older\n")
    client.run(refuse_chunks_from(0))
    try:
        with pytest.raises(OSError, match=r"No space left on device, writing runs \d+\.\.\d+"):
            planet_pelik.sweep(client=client, path=target, chunk_runs=4, timeout=60, **SWEEP)
    finally:
        client.run(roomy)
    assert target.read_text() == "older\n"


# The failure comes from the workers' files, not from the clock: a timeout
# would fail the sweep only on a machine slow enough to miss it.
def test_a_sweep_that_fails_replaces_nothing_and_resumes(client, tmp_path):
    target = tmp_path / "runs.csv"
    target.write_text("older\n")
    target.chmod(0o640)
    client.run(refuse_chunks_from(LONG_SWEEP["runs"]))
    try:
        with pytest.raises(OSError, match="No space left on device"):
            planet_pelik.sweep(client=client, path=target, chunk_runs=1, timeout=120, **LONG_SWEEP)
    finally:
        client.run(roomy)
    assert target.read_text() == "older\n"
    assert chunk_folder(target).is_dir()
    planet_pelik.sweep(client=client, path=target, resume=True, timeout=120, **LONG_SWEEP)
    assert target.read_bytes() == local_csv(**LONG_SWEEP)
    assert target.stat().st_mode & 0o777 == 0o640
    assert sorted(os.listdir(tmp_path)) == ["runs.csv"]


@pytest.mark.parametrize("case, error, message", [
    ("folder is missing", FileNotFoundError, "no folder"),
    ("target is a folder", IsADirectoryError, "is a directory"),
    ("chunks left, no resume", FileExistsError, "pass resume=True"),
    ("chunks of another sweep", ValueError, r"another sweep \(seed: 2 there, 3 here\)"),
    ("not a chunk folder", ValueError, "not the chunk folder of a sweep"),
])
def test_what_cannot_be_written_or_resumed_is_refused_before_any_run(client, tmp_path, case, error, message):
    target = tmp_path / "runs.csv"
    sweep = dict(SWEEP)
    resume = False
    if case == "folder is missing":
        target = tmp_path / "missing" / "runs.csv"
    elif case == "target is a folder":
        target.mkdir()
    else:
        chunk_folder(target).mkdir()
        if case != "not a chunk folder":
            arguments = _core.Experiment(**SWEEP).arguments()
            (chunk_folder(target) / "sweep.json").write_text(json.dumps({"arguments": arguments, "nonce": "x"}))
        resume = case != "chunks left, no resume"
        sweep["seed"] = 3 if case == "chunks of another sweep" else 2
    before = sorted(os.listdir(tmp_path))
    with pytest.raises(error, match=message):
        planet_pelik.sweep(client=client, path=target, resume=resume, timeout=60, **sweep)
    assert sorted(os.listdir(tmp_path)) == before


def test_resume_keeps_the_whole_chunks_it_finds_and_a_drawn_seed(client, tmp_path):
    target = tmp_path / "runs.csv"
    experiment = _core.Experiment(**SWEEP)
    folder = chunk_folder(target)
    folder.mkdir()
    (folder / "sweep.json").write_text(json.dumps({"arguments": experiment.arguments(), "nonce": "old"}))
    # Runs 3..6 as a killed client left them, marked so that their reuse shows;
    # a half-written temporary chunk is not taken.
    (folder / "runs-0000000003-0000000006.csv").write_text("kept\n")
    (folder / ".runs-0000000007-0000000009.csv.host-1.tmp").write_text("half")
    seen: list[tuple[int, int]] = []
    drawn: dict[str, Any] = {**SWEEP, "seed": None}
    planet_pelik.sweep(client=client, path=target, resume=True, timeout=60, chunk_runs=2,
                       progress=lambda done, runs: seen.append((done, runs)), **drawn)
    lines = local_csv(**SWEEP).decode().splitlines(keepends=True)
    runs_before = sum(1 for line in lines[1:] if int(line.split(",")[0]) < 3)
    runs_after = [line for line in lines[1:] if int(line.split(",")[0]) > 6]
    assert target.read_text() == "".join(lines[:1 + runs_before] + ["kept\n"] + runs_after)
    assert seen[0] == (4, 12) and seen[-1] == (12, 12)
    assert sorted(os.listdir(tmp_path)) == ["runs.csv"]


NOBODY = 65534


# Another user can leave a chunk folder beside the CSV in a folder both may write, its chunks
# forged and its sweep.json naming this very sweep: it is joined only when this user or the
# folder's owner made it and its sweep.json; otherwise the sweep, resumed or not, is refused.
@pytest.mark.skipif(os.geteuid() != 0, reason="giving a folder to another user needs root")
@pytest.mark.parametrize("folder_owner, chunks_owner, manifest_owner, planted", [
    (0, NOBODY, NOBODY, "folder"), (0, 0, NOBODY, "file"), (0, 0, 0, None), (NOBODY, NOBODY, NOBODY, None)],
    ids=["another user's folder", "another user's sweep.json", "own", "the folder owner's"])
def test_a_chunk_folder_another_user_made_is_not_joined(client, tmp_path, folder_owner, chunks_owner,
                                                        manifest_owner, planted):
    shared = tmp_path / "shared"
    shared.mkdir()
    os.chown(shared, folder_owner, 0)
    shared.chmod(0o1777)
    target = shared / "runs.csv"
    folder = chunk_folder(target)
    folder.mkdir(mode=0o777)
    manifest = folder / "sweep.json"
    manifest.write_text(json.dumps({"arguments": _core.Experiment(**SWEEP).arguments(), "nonce": "old"}))
    (folder / "runs-0000000000-0000000011.csv").write_text("0,2,150,3,90,10,2,0,999999,90\n")
    for path, owner in [(folder, chunks_owner), (folder / "runs-0000000000-0000000011.csv", chunks_owner),
                        (manifest, manifest_owner)]:
        os.chown(path, owner, 0)
    if planted is None:
        planet_pelik.sweep(client=client, path=target, resume=True, timeout=60, **SWEEP)
        assert target.read_text().endswith("999999,90\n")  # the chunk was joined, as it should be
        return
    named = folder if planted == "folder" else manifest
    for resume in (True, False):
        with pytest.raises(ValueError, match=f"^{re.escape(repr(str(named)))} is another user's {planted} "
                                             rf"\(uid {NOBODY}\), which a sweep neither takes up nor replaces"):
            planet_pelik.sweep(client=client, path=target, resume=resume, timeout=60, **SWEEP)
        assert sorted(os.listdir(shared)) == ["runs.csv.planet-pelik-chunks"]
        assert sorted(os.listdir(folder)) == ["runs-0000000000-0000000011.csv", "sweep.json"]


def test_a_worker_killed_mid_sweep_leaves_the_same_file(client, tmp_path):
    target = tmp_path / "runs.csv"
    expected = local_csv(**LONG_SWEEP)
    pids = client.run(os.getpid)
    failure: list[BaseException] = []

    def run() -> None:
        try:
            planet_pelik.sweep(client=client, path=target, chunk_runs=2, timeout=120, **LONG_SWEEP)
        except BaseException as error:  # noqa: B902 - reported by the test's thread
            failure.append(error)

    sweeping = threading.Thread(target=run)
    sweeping.start()
    victim = busy_worker(client, sweeping)
    kill_own_child(pids[victim])
    sweeping.join(150)
    assert not sweeping.is_alive() and not failure
    assert victim not in client.scheduler_info()["workers"]
    assert target.read_bytes() == expected
    assert sorted(os.listdir(tmp_path)) == ["runs.csv"]
    wait_for_workers(client, 2)


CLIENT_SCRIPT = """
import sys
from distributed import Client
import planet_pelik
with Client(sys.argv[1], timeout="30s") as client:
    planet_pelik.sweep(client=client, path=sys.argv[2], chunk_runs=1, timeout=120, **{sweep!r})
"""


def test_a_client_killed_mid_sweep_is_resumed_to_the_same_file(client, tmp_path):
    target = tmp_path / "runs.csv"
    folder = chunk_folder(target)
    script = CLIENT_SCRIPT.format(sweep={**LONG_SWEEP, "seed": None})
    killed = subprocess.Popen([sys.executable, "-c", script, client.scheduler.address, str(target)],
                              env=os.environ, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 90
        while not any(name.startswith("runs-") for name in listdir(folder)) and time.monotonic() < deadline:
            assert killed.poll() is None, "the client ended before any chunk was written"
            time.sleep(0.02)
    finally:
        killed.kill()
        killed.wait(30)
    kept = [name for name in listdir(folder) if name.startswith("runs-")]
    assert kept and not target.exists()
    seed = json.loads((folder / "sweep.json").read_text())["arguments"]["seed"]
    drawn: dict[str, Any] = {**LONG_SWEEP, "seed": None}
    planet_pelik.sweep(client=client, path=target, resume=True, chunk_runs=3, timeout=120, **drawn)
    assert target.read_bytes() == local_csv(**{**LONG_SWEEP, "seed": seed})
    assert sorted(os.listdir(tmp_path)) == ["runs.csv"]


def test_a_scheduler_and_workers_started_as_commands(tmp_path, client_writes_no_chunk):
    scheduler_file = tmp_path / "scheduler.json"
    loopback = ["--host", "127.0.0.1", "--no-dashboard", "--dashboard-address", "127.0.0.1:0"]
    commands = [["dask-scheduler", *loopback, "--port", "0", "--scheduler-file", str(scheduler_file)]]
    commands += [["dask-worker", *loopback, "--scheduler-file", str(scheduler_file), "--nthreads", "1",
                  "--name", f"worker-{k}"] for k in range(2)]
    started: list[subprocess.Popen] = []
    try:
        for command in commands:
            started.append(subprocess.Popen([f"/usr/bin/{command[0]}", *command[1:]], env=os.environ,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            if command[0] == "dask-scheduler":
                wait_until(scheduler_file.exists, 60, "the scheduler wrote no scheduler file")
        with distributed.Client(scheduler_file=str(scheduler_file), timeout="60s") as remote:
            wait_for_workers(remote, 2)
            target = tmp_path / "runs.csv"
            planet_pelik.sweep(client=remote, path=target, timeout=120, **SWEEP)
        assert target.read_bytes() == local_csv(**SWEEP)
    finally:
        for process in reversed(started):
            process.terminate()
        for process in reversed(started):
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(30)


@pytest.mark.parametrize("on_cluster", [False, True])
def test_progress_true_shows_a_bar(client, capsys, on_cluster):
    frame = planet_pelik.sweep(progress=True, **SWEEP, **(dict(client=client, timeout=60) if on_cluster else {}))
    assert frame.to_csv(index=False).encode() == local_csv(**SWEEP)
    bar = capsys.readouterr().err.rsplit("\r", 1)[-1]
    assert "12/12" in bar and "run/s" in bar and "100%" in bar


def test_a_cluster_without_workers_is_warned_of_and_waited_for(monkeypatch):
    monkeypatch.setattr(_distributed, "NO_WORKERS_WAIT", 1.0)
    monkeypatch.setattr(_distributed, "POLL", 0.2)
    with distributed.LocalCluster(n_workers=0, processes=True, threads_per_worker=1, **LOOPBACK) as cluster:
        with distributed.Client(cluster, timeout="30s") as empty:
            joined = threading.Timer(3.0, lambda: cluster.scale(1))
            joined.start()
            try:
                with pytest.warns(RuntimeWarning,
                                  match=r"has had no workers for \d+ s: the sweep waits until a worker joins"):
                    frame = planet_pelik.sweep(client=empty, timeout=90, **SWEEP)
            finally:
                joined.join()
    assert frame.to_csv(index=False).encode() == local_csv(**SWEEP)


def listdir(folder: Path) -> list[str]:
    try:
        return os.listdir(folder)
    except FileNotFoundError:
        return []


def wait_until(condition, seconds: float, failure: str) -> None:
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            pytest.fail(failure)
        time.sleep(0.05)


def wait_for_workers(client, count: int) -> None:
    wait_until(lambda: len(client.scheduler_info()["workers"]) >= count, 60, f"fewer than {count} workers joined")
