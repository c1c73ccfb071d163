"""The module against the real planet-pelik-sim: the same arguments give the
same bytes, rows and saved worlds alike."""

import pathlib

import pytest

import planet_pelik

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
