"""Sweeps written to files as runs finish, resumed after Ctrl-C, and read in chunks: the same bytes and
rows as the runner's batch and as sweep()'s frame, whatever the interruption."""

import errno
import os
import signal
import subprocess
import sys
import textwrap
from typing import Any
import time

import pandas as pd
import pytest

import planet_pelik
from conftest import raises_exactly

SWEEPS: list[dict[str, Any]] = [
    dict(seed=4294967290, runs=3, generations=12, every=5, fish_gestation=[3, 6], stomach_size=range(5, 16, 5)),
    dict(seed=7, runs=9, generations=30, stop_when="fish_extinct", fish_pop=2),
]


def runner_options(arguments):
    """The runner's options for sweep()'s keywords."""
    options = []
    for name, value in arguments.items():
        if isinstance(value, range):
            value = f"{value.start}:{value.step}:{value.stop - 1}"
        elif isinstance(value, list):
            value = ",".join(map(str, value))
        options += [f"--{name.replace('_', '-')}", str(value).replace("_", "-")]
    return options


def listing(folder):
    return sorted(os.listdir(folder))


@pytest.mark.parametrize("arguments", SWEEPS)
def test_sweep_to_a_path_writes_the_runners_files_and_holds_no_rows(run_runner, tmp_path, arguments):
    run_runner(*runner_options(arguments), "--csv", "whole.csv", "--summary", "whole-summary.csv")
    returned = planet_pelik.sweep(**arguments, path=tmp_path / "rows.csv", summary_path=str(tmp_path / "summary.csv"))
    assert returned is None
    assert (tmp_path / "rows.csv").read_bytes() == (tmp_path / "whole.csv").read_bytes()
    assert (tmp_path / "summary.csv").read_bytes() == (tmp_path / "whole-summary.csv").read_bytes()
    assert listing(tmp_path) == ["rows.csv", "summary.csv", "whole-summary.csv", "whole.csv"]


@pytest.mark.parametrize("chunk_runs", [1, 7, 1000])
def test_chunks_joined_are_the_sweep(chunk_runs):
    arguments = SWEEPS[0]
    chunks = list(planet_pelik.sweep_chunks(**arguments, chunk_runs=chunk_runs, jobs=2))
    assert len(chunks) == -(-18 // chunk_runs)
    assert all(chunk["run"].nunique() <= chunk_runs for chunk in chunks)
    pd.testing.assert_frame_equal(pd.concat(chunks, ignore_index=True), planet_pelik.sweep(**arguments))


def small_world():
    world = planet_pelik.World(seed=3)
    world.put_in_fish()
    world.put_in_sharks()
    return world


@pytest.mark.parametrize("arguments", [
    dict(seed=4, runs=2, generations=30, points=[{"fish_gestation": 3, "shark_pop": 20},
                                                 {"fish_gestation": 6, "shark_pop": 40}]),
    dict(seed=4, runs=5, generations=30, first_run=3, stomach_size=[2, 5]),
    dict(seed=4, runs=3, generations=20, start=small_world()),
    dict(experiment="sweep.toml", generations=20),
], ids=["points", "first_run", "start", "experiment"])
def test_chunks_take_sweeps_keywords(tmp_path, monkeypatch, arguments):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "sweep.toml").write_text('seed = 5\nruns = 3\ngenerations = 25\nfish-gestation = [3, 6]\n')
    chunks = list(planet_pelik.sweep_chunks(**arguments, chunk_runs=2))
    assert all(chunk["run"].nunique() <= 2 for chunk in chunks)
    pd.testing.assert_frame_equal(pd.concat(chunks, ignore_index=True), planet_pelik.sweep(**arguments))


@pytest.mark.parametrize("call", [planet_pelik.sweep, planet_pelik.sweep_chunks])
def test_a_hyphenated_stop_word_is_warned_of_at_the_callers_line(call):
    with pytest.warns(DeprecationWarning, match="fish_extinct") as caught:
        call(runs=1, generations=1, stop_when="fish-extinct")
    assert [warning.filename for warning in caught] == [__file__]


def test_streaming_keywords_are_checked(tmp_path):
    with pytest.raises(TypeError, match="apply to a sweep written to a file"):
        planet_pelik.sweep(runs=2, resume=True)  # type: ignore[call-overload]
    # sweep_chunks() checks its keywords at the call, not at the first chunk.
    bad: list[tuple[Any, type[Exception], str]] = [(0, ValueError, "chunk_runs must be at least 1, got 0"),
                                                   (2.5, TypeError, "chunk_runs must be an integer, not float"),
                                                   (True, TypeError, "chunk_runs must be an integer, not bool"),
                                                   ("3", TypeError, "chunk_runs must be an integer, not str")]
    for chunk_runs, error, message in bad:
        with pytest.raises(error, match=message):
            planet_pelik.sweep_chunks(runs=2, chunk_runs=chunk_runs)
    with pytest.raises(OSError, match="cannot open"):
        planet_pelik.sweep(runs=2, generations=3, path=tmp_path / "missing" / "rows.csv")


# The child sweeps until its first runs are done, says so, and reports how Ctrl-C left it.
CHILD = textwrap.dedent("""
    import sys, planet_pelik
    arguments, path = eval(sys.argv[1]), eval(sys.argv[2])
    def progress(done, runs):
        if done == 3:
            print("ready", flush=True)
    try:
        planet_pelik.sweep(**arguments, progress=progress, jobs=2, **path)
    except planet_pelik.SweepInterrupted as interrupted:
        assert isinstance(interrupted, KeyboardInterrupt)
        print(interrupted.runs_done, flush=True)
        if interrupted.frame is not None:
            interrupted.frame.to_csv(sys.argv[3], index=False)
        sys.exit(0)
    sys.exit(3)
""")


def interrupt_child(arguments, path, frame_file=""):
    """Runs CHILD, sends SIGINT once it has finished a few runs; returns the runs it finished."""
    child = subprocess.Popen([sys.executable, "-c", CHILD, repr(arguments), repr(path), str(frame_file)],
                             stdout=subprocess.PIPE, text=True, env=os.environ)
    try:
        assert child.stdout is not None
        assert child.stdout.readline() == "ready\n"
        child.send_signal(signal.SIGINT)
        output, _ = child.communicate(timeout=60)
    finally:
        child.kill()
        child.wait()
    assert child.returncode == 0, output
    return int(output)


def test_ctrl_c_keeps_the_rows_of_the_runs_that_finished(run_runner, tmp_path):
    arguments: dict[str, Any] = dict(seed=11, runs=1_000_000, generations=40)
    done = interrupt_child(arguments, {}, tmp_path / "frame.csv")
    assert 3 <= done < 1_000_000
    expected = run_runner("--seed", 11, "--runs", done, "--generations", 40)
    assert (tmp_path / "frame.csv").read_bytes() == expected


def test_ctrl_c_with_a_path_resumes_to_the_bytes_of_an_uninterrupted_sweep(run_runner, tmp_path):
    arguments: dict[str, Any] = dict(seed=5, runs=150, generations=40, fish_gestation=[4, 5])
    other: dict[str, Any] = {**arguments, "seed": 6}
    run_runner(*runner_options(arguments), "--csv", "whole.csv", "--summary", "whole-summary.csv")
    files: dict[str, Any] = dict(path=str(tmp_path / "rows.csv"), summary_path=str(tmp_path / "summary.csv"))
    done = interrupt_child(arguments, files)
    assert 3 <= done < 300
    # Nothing is put in place before the sweep is whole; its finished runs wait beside.
    assert listing(tmp_path) == ["rows.csv.planet-pelik-progress", "summary.csv.planet-pelik-progress",
                                 "whole-summary.csv", "whole.csv"]
    with pytest.raises(ValueError, match=r"holds the runs of another command \(seed=5, not seed=6\)"):
        planet_pelik.sweep(**other, **files, resume=True)
    assert planet_pelik.sweep(**arguments, **files, resume=True) is None
    assert (tmp_path / "rows.csv").read_bytes() == (tmp_path / "whole.csv").read_bytes()
    assert (tmp_path / "summary.csv").read_bytes() == (tmp_path / "whole-summary.csv").read_bytes()
    assert listing(tmp_path) == ["rows.csv", "summary.csv", "whole-summary.csv", "whole.csv"]


# A resumed sweep that fails on the way, here past a file size limit as on a
# full disk, raises the OSError and leaves the progress file it took up.
FAILING_RESUME = textwrap.dedent("""
    import resource, signal, sys, planet_pelik
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    limit = int(sys.argv[2])
    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    try:
        planet_pelik.sweep(**eval(sys.argv[1]), resume=True)
    except OSError as error:
        print(error, flush=True)
        sys.exit(0)
    sys.exit(3)
""")


def test_a_failed_resume_keeps_the_runs_it_took_up(tmp_path):
    arguments: dict[str, Any] = dict(seed=5, runs=150, generations=40)
    files: dict[str, Any] = dict(path=str(tmp_path / "rows.csv"))
    assert 3 <= interrupt_child(arguments, files) < 150
    progress = tmp_path / "rows.csv.planet-pelik-progress"
    limit = progress.stat().st_size + 1000
    failed = subprocess.run([sys.executable, "-c", FAILING_RESUME, repr({**arguments, **files}), str(limit)],
                            capture_output=True, text=True, timeout=120, env=os.environ)
    assert failed.returncode == 0 and failed.stdout.strip().endswith(os.strerror(errno.EFBIG)), failed.stderr
    assert progress.exists()
    planet_pelik.sweep(**arguments, **files, resume=True)
    assert (tmp_path / "rows.csv").read_bytes() == planet_pelik.sweep(**arguments).to_csv(index=False).encode()
    assert not progress.exists()


def test_a_changed_points_file_is_not_resumed_into_the_runs_of_the_old_one(tmp_path):
    points = tmp_path / "points.csv"
    points.write_text("fish-gestation,shark-pop\n3,50\n6,90\n")
    arguments: dict[str, Any] = dict(seed=5, runs=200, generations=40, points=str(points))
    files: dict[str, Any] = dict(path=str(tmp_path / "rows.csv"))
    assert 3 <= interrupt_child(arguments, files) < 400
    progress = (tmp_path / "rows.csv.planet-pelik-progress").read_bytes()
    points.write_text("fish-gestation,shark-pop\n3,50\n7,90\n")
    with pytest.raises(ValueError, match=r"holds the runs of another command \(points=2-[0-9a-f]+, not points=2-"):
        planet_pelik.sweep(**arguments, **files, resume=True)
    assert (tmp_path / "rows.csv.planet-pelik-progress").read_bytes() == progress


def test_a_batch_the_runner_left_is_resumed_from_python(runner_program, run_runner, tmp_path):
    arguments: dict[str, Any] = dict(seed=9, runs=200, generations=40)
    run_runner(*runner_options(arguments), "--csv", "whole.csv")
    runner = subprocess.Popen([runner_program, *runner_options(arguments), "--jobs", "2", "--csv", "rows.csv"],
                              cwd=tmp_path, stderr=subprocess.PIPE, text=True)
    progress = tmp_path / "rows.csv.planet-pelik-progress"
    try:
        while not (progress.exists() and b"\nrun 2 " in progress.read_bytes()):
            assert runner.poll() is None, "the batch ended before it could be stopped"
            time.sleep(0.005)
        runner.send_signal(signal.SIGINT)
        _, err = runner.communicate(timeout=60)
    finally:
        runner.kill()
        runner.wait()
    assert err.endswith("--resume\n"), err
    planet_pelik.sweep(**arguments, path=tmp_path / "rows.csv", resume=True)
    assert (tmp_path / "rows.csv").read_bytes() == (tmp_path / "whole.csv").read_bytes()


def test_a_join_that_died_leaves_a_file_the_next_writer_clears(tmp_path):
    """A cluster sweep's client that dies while joining leaves its temporary file under the runner's name for
    it, so the next sweep or run to the same path clears it, as it clears a killed runner's."""
    piece = tmp_path / "piece.csv"
    piece.write_bytes(b"0,1\n")
    # Ends the process where a SIGKILL would leave the most: the joined file written, not yet renamed.
    child = textwrap.dedent("""
        import os, pathlib, sys
        from planet_pelik import _chunk_files
        target = _chunk_files.Target(sys.argv[1])
        os.replace = lambda *names: os._exit(3)
        target.commit([pathlib.Path(sys.argv[2])], b"header\\n")
    """)
    died = subprocess.run([sys.executable, "-c", child, str(tmp_path / "runs.csv"), str(piece)], timeout=60)
    assert died.returncode == 3
    left = [name for name in listing(tmp_path) if name.startswith(".runs.csv.planet-pelik-")]
    assert len(left) == 1 and left[0].endswith(".tmp"), listing(tmp_path)
    planet_pelik.sweep(seed=1, generations=3, path=tmp_path / "runs.csv")
    assert listing(tmp_path) == ["piece.csv", "runs.csv"]


NOBODY = 65534


def stopped_sweep(arguments: dict[str, Any], files: dict[str, Any]) -> None:
    """The sweep stopped by a KeyboardInterrupt once three runs are done, its progress files kept."""
    def stop(done: int, runs: int) -> None:
        if done == 3:
            raise KeyboardInterrupt
    with pytest.raises(planet_pelik.SweepInterrupted):
        planet_pelik.sweep(**arguments, **files, progress=stop, jobs=1)


# Another user may leave a progress file, its runs forged, in a folder both may write: it is
# taken up only when this user or the folder's owner made it, as the runner takes it up.
@pytest.mark.skipif(os.geteuid() != 0, reason="giving a file to another user needs root")
@pytest.mark.parametrize("folder_owner, file_owner, taken_up", [
    (0, NOBODY, False), (0, 0, True), (NOBODY, NOBODY, True)],
    ids=["another user's", "own", "the folder owner's"])
def test_a_progress_file_another_user_made_is_not_taken_up(run_runner, tmp_path, folder_owner, file_owner,
                                                           taken_up):
    arguments: dict[str, Any] = dict(seed=5, runs=8, generations=30)
    shared = tmp_path / "shared"
    shared.mkdir()
    os.chown(shared, folder_owner, 0)
    shared.chmod(0o1777)
    files = dict(path=shared / "rows.csv")
    stopped_sweep(arguments, files)
    progress = shared / "rows.csv.planet-pelik-progress"
    os.chown(progress, file_owner, 0)
    kept = progress.read_bytes()
    if taken_up:
        planet_pelik.sweep(**arguments, **files, resume=True)
        assert (shared / "rows.csv").read_bytes() == run_runner(*runner_options(arguments))
        return
    for resume in (True, False):
        with raises_exactly(ValueError, f"{str(progress)!r} is another user's file (uid {NOBODY}), which a batch "
                                        "neither takes up nor replaces; remove it to start again"):
            planet_pelik.sweep(**arguments, **files, resume=resume)
        assert progress.read_bytes() == kept
        assert listing(shared) == ["rows.csv.planet-pelik-progress"]


# The child sweeps two runs of 2 M generations to a file on one thread and prints how far its peak
# memory rose, in kB: a batch holds each run until its turn, and held whole a run took 24 MB of
# samples, and its rows again on their way to the progress file.
LONG_RUNS = textwrap.dedent("""
    import resource, sys, planet_pelik
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    planet_pelik.sweep(seed=1, runs=2, generations=2_000_000, fish_pop=0, shark_pop=0, jobs=1, path=sys.argv[1])
    print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before)
""")


def test_a_sweep_of_long_runs_to_a_path_takes_bounded_memory(run_runner, tmp_path):
    done = subprocess.run([sys.executable, "-c", LONG_RUNS, str(tmp_path / "rows.csv")], capture_output=True,
                          text=True, timeout=240, env=os.environ)
    assert done.returncode == 0, done.stderr
    assert int(done.stdout) < 24 * 1024, f"the peak rose by {done.stdout.strip()} kB"
    run_runner("--seed", 1, "--runs", 2, "--generations", 2_000_000, "--fish-pop", 0, "--shark-pop", 0,
               "--csv", "whole.csv")
    assert (tmp_path / "rows.csv").read_bytes() == (tmp_path / "whole.csv").read_bytes()
    assert listing(tmp_path) == ["rows.csv", "whole.csv"]
