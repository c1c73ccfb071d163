"""The module against the real planet-pelik-sim: the same arguments give the
same bytes, rows and saved worlds alike."""

import pathlib
import pickle
import subprocess

import numpy as np
import pandas as pd
import pytest

import planet_pelik
from planet_pelik import _core, designs
from conftest import raises_exactly

# (keyword arguments, the runner's options for the same runs)
SWEEPS = [
    pytest.param(dict(seed=7, generations=40), ["--seed", 7, "--generations", 40], id="defaults"),
    pytest.param(dict(seed=4294967294, runs=3, generations=25, fish_pop=400, stomach_size=3),
                 ["--seed", 4294967294, "--runs", 3, "--generations", 25, "--fish-pop", 400, "--stomach-size", 3],
                 id="seeds-wrap"),
    pytest.param(dict(seed=11, runs=2, generations=60, every=7, fish_gestation=[3, 6], shark_pop=range(10, 31, 10)),
                 ["--seed", 11, "--runs", 2, "--generations", 60, "--every", 7, "--fish-gestation", "3,6",
                  "--shark-pop", "10:10:30"],
                 id="sweep-list-and-range"),
    pytest.param(dict(seed=5, runs=2, generations=300, every=10, stop_when="either_extinct", shark_pop=[0, 400],
                      stomach_size=1),
                 ["--seed", 5, "--runs", 2, "--generations", 300, "--every", 10, "--stop-when", "either-extinct",
                  "--shark-pop", "0,400", "--stomach-size", 1],
                 id="stopped-early"),
    pytest.param(dict(seed=3, generations=30, fish_gestation=-3, shark_gestation=0, stomach_size=0),
                 ["--seed", 3, "--generations", 30, "--fish-gestation", -3, "--shark-gestation", 0,
                  "--stomach-size", 0],
                 id="negative-and-zero"),
]


@pytest.mark.parametrize("arguments, options", SWEEPS)
def test_sweep_writes_the_runners_csv_bytes(run_runner, arguments, options):
    frame = planet_pelik.sweep(jobs=2, **arguments)
    assert list(frame.columns) == planet_pelik.row_columns()
    assert frame.to_csv(index=False).encode() == run_runner(*options)


def test_run_is_the_runners_single_run(run_runner):
    frame = planet_pelik.run(seed=9, generations=50, every=5, fish_gestation=4)
    assert frame.to_csv(index=False).encode() == run_runner("--seed", 9, "--generations", 50, "--every", 5,
                                                            "--fish-gestation", 4)


@pytest.mark.parametrize("parameters, options", [
    ({}, []),
    ({"fish_pop": 300, "shark_gestation": 4, "stomach_size": 2},
     ["--fish-pop", 300, "--shark-gestation", 4, "--stomach-size", 2]),
])
def test_world_stepped_by_hand_saves_the_runners_state(run_runner, tmp_path, parameters, options):
    world = planet_pelik.World(seed=7, **parameters)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(40)
    run_runner("--seed", 7, "--generations", 40, "--save-state", "ocean.state", "--csv", "/dev/null", *options)
    assert world.state_text().encode() == (tmp_path / "ocean.state").read_bytes()
    world.save_state(tmp_path / "python.state")
    assert (tmp_path / "python.state").read_bytes() == (tmp_path / "ocean.state").read_bytes()


@pytest.mark.parametrize("seed, generations, scale", [(7, 60, 1), (31337, 3, 2), (4294967295, 1, 5)])
def test_the_runners_png_shows_the_worlds_picture(run_runner, tmp_path, seed, generations, scale):
    """Decoded by Pillow, an independent reader, pixel for pixel, and the frames of --frames alike."""
    from PIL import Image
    run_runner("--seed", seed, "--generations", generations, "--scale", scale, "--png", "ocean.png",
               "--frames", "frames", "--csv", "/dev/null")
    world = planet_pelik.World(seed=seed)
    world.put_in_fish()
    world.put_in_sharks()
    for generation in range(generations + 1):
        expected = world.picture().repeat(scale, axis=0).repeat(scale, axis=1)
        for path in [f"frames/gen-{generation:06d}.png"] + (["ocean.png"] if generation == generations else []):
            with Image.open(tmp_path / path) as png:
                decoded = np.asarray(png.convert("RGB"))
            assert decoded.shape == expected.shape and np.array_equal(decoded, expected), path
        world.step()


def test_world_goes_on_from_a_runners_state_as_the_runner_does(run_runner, tmp_path):
    run_runner("--seed", 21, "--generations", 30, "--save-state", "a.state", "--csv", "/dev/null")
    run_runner("--load-state", "a.state", "--generations", 15, "--save-state", "b.state", "--csv", "/dev/null")
    world = planet_pelik.World()
    world.load_state(tmp_path / "a.state")
    assert (world.seed, world.iterations) == (21, 30)
    world.step(15)
    assert world.state_text().encode() == (tmp_path / "b.state").read_bytes()


def test_the_module_has_the_runners_version(run_runner):
    assert run_runner("--version").decode().split()[-1] == planet_pelik.__version__


GRID_FILE = "fish-gestation,stomach_size\n3,10\n3,20\n6,10\n6,20\n"


def test_points_as_frame_or_dicts_give_the_runners_points_rows(run_runner, tmp_path):
    (tmp_path / "grid.csv").write_text(GRID_FILE)
    expected = run_runner("--seed", 12, "--runs", 2, "--generations", 30, "--shark-pop", 200, "--points", "grid.csv")
    assert expected == run_runner("--seed", 12, "--runs", 2, "--generations", 30, "--shark-pop", 200,
                                  "--fish-gestation", "3,6", "--stomach-size", "10,20")
    frame = pd.DataFrame({"fish_gestation": [3, 3, 6, 6], "stomach_size": [10, 20, 10, 20]})
    dicts = frame.to_dict("records")
    for points in (frame, dicts):
        rows = planet_pelik.sweep(seed=12, runs=2, generations=30, shark_pop=200, points=points, jobs=2)
        assert rows.to_csv(index=False).encode() == expected


def test_designs_written_as_points_files_run_the_same_rows(run_runner, tmp_path):
    design = designs.latin_hypercube(5, {"fish_pop": (0, 3000), "shark_gestation": (1, 20)}, seed=3)
    design.to_csv(tmp_path / "design.csv", index=False)
    rows = planet_pelik.sweep(seed=1, runs=2, generations=20, every=4, points=design)
    assert rows.to_csv(index=False).encode() == run_runner("--seed", 1, "--runs", 2, "--generations", 20,
                                                           "--every", 4, "--points", "design.csv")


def test_point_summary_is_the_runners_file(run_runner, tmp_path):
    (tmp_path / "points.csv").write_text("shark_pop,fish_gestation\n900,3\n900,9\n20,3\n")
    run_runner("--seed", 3, "--runs", 5, "--generations", 80, "--stomach-size", 2, "--stop-when", "sharks-extinct",
               "--points", "points.csv", "--csv", "rows.csv", "--point-summary", "summary.csv")
    runner_file = (tmp_path / "summary.csv").read_bytes()
    frame = planet_pelik.sweep(seed=3, runs=5, generations=80, stomach_size=2, stop_when="sharks_extinct",
                               points=pd.read_csv(tmp_path / "points.csv"))
    summary = planet_pelik.point_summary(frame)
    assert list(summary.columns) == _core.point_summary_columns()
    assert summary.to_csv(index=False, float_format="%.6f").encode() == runner_file
    # Typed by the core's table: counts as integers, statistics as floats, empty where a kind lived.
    assert summary["runs"].dtype == np.int64 and summary["fish_mean"].dtype == np.float64
    pd.testing.assert_frame_equal(summary, pd.read_csv(tmp_path / "summary.csv"), check_dtype=False)
    assert summary.runs.tolist() == [5, 5, 5]
    # The rows the runner wrote, read back, give the same summary when told the runs.
    pd.testing.assert_frame_equal(planet_pelik.point_summary(pd.read_csv(tmp_path / "rows.csv"), runs=5), summary)


def test_an_experiment_of_points_pickles_with_its_points():
    experiment = _core.Experiment(seed=2, runs=2, generations=5, stomach_size=3,
                                  points={"fish_pop": [100, 2000], "shark_gestation": [4, 9]})
    clone = pickle.loads(pickle.dumps(experiment))
    assert clone.arguments() == experiment.arguments()
    assert clone.arguments()["points"] == {"fish_pop": [100, 2000], "shark_gestation": [4, 9]}
    rows, cloned = experiment.rows(), clone.rows()
    assert all((rows[name] == cloned[name]).all() for name in planet_pelik.row_columns())


@pytest.mark.parametrize("arguments, options", SWEEPS)
def test_sweep_of_the_runners_experiment_file_is_its_rows(run_runner, tmp_path, arguments, options):
    rows = run_runner(*options, "--write-experiment", "e.toml")
    frame = planet_pelik.sweep(experiment=tmp_path / "e.toml", jobs=2)
    assert frame.to_csv(index=False).encode() == rows


def test_keywords_and_options_override_an_experiment_file_alike(run_runner, tmp_path):
    (tmp_path / "exp").mkdir()
    (tmp_path / "exp" / "e.toml").write_text(
        'seed = 4\nruns = 3\ngenerations = 20\nfish-gestation = { from = 2, to = 7, step = 2 }\n'
        'shark-pop = [10, { from = 60, to = 20, step = -20 }]\nstop-when = "fish-extinct"\ncsv = "rows.csv"\n')
    # A keyword given at its default value overrides the file all the same.
    frame = planet_pelik.sweep(experiment=str(tmp_path / "exp" / "e.toml"), runs=1, stomach_size=4)
    run_runner("--runs", 1, "--experiment", "exp/e.toml", "--stomach-size", 4)
    assert frame["run"].tolist()[-1] == 11  # 12 points, one run each
    assert frame["fish_gestation"].unique().tolist() == [2, 4, 6]
    assert frame["shark_pop"].unique().tolist() == [10, 60, 40, 20]
    assert frame.to_csv(index=False).encode() == (tmp_path / "exp" / "rows.csv").read_bytes()


def test_the_example_experiment_runs_alike_in_both(run_runner):
    example = pathlib.Path(__file__).resolve().parents[2] / "examples" / "shark-sweep.toml"
    rows = run_runner("--experiment", example, "--runs", 1, "--generations", 30, "--csv", "-",
                      "--summary", "/dev/null", "--svg", "/dev/null")
    frame = planet_pelik.sweep(experiment=example, runs=1, generations=30)
    assert len(frame) == 6 * 4
    assert frame.to_csv(index=False).encode() == rows


def test_an_experiment_file_naming_a_points_file_runs_its_points_in_both(run_runner, tmp_path):
    (tmp_path / "grid.csv").write_text(GRID_FILE)
    (tmp_path / "e.toml").write_text('seed = 12\nruns = 2\ngenerations = 30\npoints = "grid.csv"\n')
    rows = run_runner("--experiment", "e.toml")
    assert rows == run_runner("--seed", 12, "--runs", 2, "--generations", 30, "--points", "grid.csv")
    assert planet_pelik.sweep(experiment=tmp_path / "e.toml").to_csv(index=False).encode() == rows


def test_an_experiment_file_going_on_from_a_first_run_runs_alike_in_both(run_runner, tmp_path):
    (tmp_path / "e.toml").write_text('seed = 5\nruns = 4\ngenerations = 15\nfirst-run = 2\nfish-gestation = [3, 6]\n')
    rows = run_runner("--experiment", "e.toml")
    assert planet_pelik.sweep(experiment=tmp_path / "e.toml").to_csv(index=False).encode() == rows
    assert planet_pelik.sweep(experiment=tmp_path / "e.toml")["run"].iloc[0] == 2


# Points files as people make them, right and wrong: each gives the verdict
# in Python that the runner gives, the same runs or the same refusal.
POINTS_FILES = {
    "a value too many": b"fish-pop,stomach-size\n100,5,3\n",
    "a blank line": b"fish-pop\n100\n\n120\n",
    "a plus sign": b"fish-pop\n+10\n",
    "quoted": b'"fish_pop","stomach_size"\n"100",5\n',
    "a byte-order mark": b"\xef\xbb\xbffish-pop\r\n100\r\n",
    "a parameter twice": b"fish-pop,fish_pop\n1,2\n",
    "an index column": b",fish_pop\n0,100\n1,120\n",
    "a float": b"fish_pop\n100.0\n",
    "plain": b"fish_pop,shark_gestation\n100,4\n120,6\n",
}


@pytest.mark.parametrize("case", POINTS_FILES)
def test_a_points_file_gets_the_runners_verdict(runner_program, tmp_path, case):
    path = tmp_path / "points.csv"
    path.write_bytes(POINTS_FILES[case])
    runner = subprocess.run([runner_program, "--seed", "2", "--generations", "3", "--points", str(path)],
                            capture_output=True, timeout=60)
    if runner.returncode == 0:
        frame = planet_pelik.sweep(seed=2, generations=3, points=path)
        assert frame.to_csv(index=False).encode() == runner.stdout
        return
    said = runner.stderr.decode()
    with pytest.raises(ValueError) as refused:
        planet_pelik.sweep(seed=2, generations=3, points=path)
    assert said == f"planet-pelik-sim: {refused.value}\n"


def test_oceans_of_other_sizes_give_the_runners_bytes(run_runner):
    frame = planet_pelik.sweep(seed=4, runs=2, generations=5, width=[10, 20], height=8)
    rows = run_runner("--seed", 4, "--runs", 2, "--generations", 5, "--width", "10,20", "--height", 8)
    assert frame.to_csv(index=False).encode() == rows
    assert frame["width"].tolist()[:6] == [10] * 6


def test_a_world_of_another_size_is_shaped_width_by_height(run_runner, tmp_path):
    world = planet_pelik.World(seed=3, width=7, height=13)
    assert world.kinds.shape == (7, 13) and world.priorities.shape == (7, 13)
    world.put_in_fish()
    world.put_in_sharks()
    world.step(40)
    assert world.picture().shape == (39, 21, 3)
    rows = run_runner("--seed", 3, "--generations", 40, "--width", 7, "--height", 13)
    assert rows.decode().splitlines()[-1].endswith(f",{world.count().fish},{world.count().sharks}")
    with raises_exactly(ValueError, "width must lie in 1..65535, got 0"):
        world.width = 0
    world.save_state(tmp_path / "w.state")
    loaded = planet_pelik.World(seed=1)
    loaded.load_state(tmp_path / "w.state")
    assert loaded.kinds.shape == (7, 13) and loaded.state_text() == world.state_text()


def test_a_drawn_start_has_the_runs_size(tmp_path):
    world = planet_pelik.World(seed=1, width=20, height=10)
    world.put_in_fish()
    with raises_exactly(ValueError, "start: the World's ocean is 20 x 10, the runs' 100 x 100; "
                                    "give width= and height= alike"):
        planet_pelik.sweep(seed=2, generations=3, start=world)
    frame = planet_pelik.sweep(seed=2, generations=3, start=world, width=20, height=10)
    assert set(frame["width"]) == {20} and frame["fish"].iloc[0] == world.count().fish
    with raises_exactly(ValueError, "an ocean drawn by hand has one size, so width takes one value with start"):
        planet_pelik.sweep(seed=2, generations=3, start=world, width=[20, 30], height=10)
