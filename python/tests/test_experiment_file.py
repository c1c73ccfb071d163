"""sweep(experiment=...) refuses a bad experiment file with one message naming the file and the key."""

import tracemalloc

import pytest

import planet_pelik
from planet_pelik import _core
from conftest import raises_exactly

BAD_FILES = [
    ("runs = \n", "line 1: Error while parsing key-value pair: expected value, saw '\\n'"),
    ("fish-pops = 3\n", "line 1: unknown key 'fish-pops'"),
    ("runs = \"4\"\n", "line 1: runs takes an integer, got a string"),
    ("every = true\n", "line 1: every takes an integer, got a boolean"),
    ("fish-pop = []\n", "line 1: fish-pop: an empty list has no values"),
    ("fish-pop = 1.5\n",
     "line 1: fish-pop takes an integer, a list or a range { from, to, step }, got a floating-point number"),
    ("stomach-size = { from = 1, to = 5, by = 2 }\n",
     "line 1: stomach-size: a range takes from, to and step, not 'by'"),
    ("stomach-size = { to = 5 }\n", "line 1: stomach-size: a range needs from and to"),
    ("stomach-size = { from = 5, to = 1 }\n",
     "line 1: stomach-size: the step of '5:1:1' must lead from FIRST towards LAST"),
    ("shark-pop = [1, { from = 2, to = \"3\" }]\n", "line 1: shark-pop's to takes an integer, got a string"),
    ("stop-when = 2\n", "line 1: stop-when takes a string, got an integer"),
    ("experiment = \"other.toml\"\n", "line 1: experiment is given on the command line only"),
    ("runs = 2\nresume = true\n", "line 2: unknown key 'resume'"),
    # A range is counted before its values are made, as the runner counts it.
    ("fish-gestation = { from = -2147483648, to = 2147483647 }\n",
     "line 1: fish-gestation: '-2147483648:1:2147483647' has 4294967296 values; a sweep takes at most 1000000"),
    ("shark-pop = { from = 0, to = 3999998, step = 2 }\n",
     "line 1: shark-pop: '0:2:3999998' has 2000000 values; a sweep takes at most 1000000"),
    ("stomach-size = [7, { from = 1, to = 999999 }, { from = 5, to = 1, step = -1 }]\n",
     "line 1: stomach-size: '5:-1:1' has 5 values; a sweep takes at most 1000000"),
]


# Refused at once: no file makes the values it would be refused for, so no
# range takes the memory (or the MemoryError) of its 2^32 values first.
@pytest.mark.parametrize("text, message", BAD_FILES)
def test_a_bad_experiment_file_is_refused_naming_its_key(tmp_path, text, message):
    path = tmp_path / "e.toml"
    path.write_text(text)
    tracemalloc.start()
    try:
        with raises_exactly(ValueError, f"experiment {str(path)!r}, {message}"):
            planet_pelik.sweep(experiment=path)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert peak < 8 << 20, f"{peak} bytes taken before the file was refused"


def test_the_runners_outputs_in_a_file_are_left_to_the_runner(tmp_path):
    path = tmp_path / "e.toml"
    path.write_text('seed = 3\ngenerations = 5\ncsv = "rows.csv"\nsvg = "plot.svg"\njobs = 1\n')
    frame = planet_pelik.sweep(experiment=path)
    assert frame["generation"].tolist() == [0, 1, 2, 3, 4, 5]
    assert frame["seed"].unique().tolist() == [3]
    assert sorted(p.name for p in tmp_path.iterdir()) == ["e.toml"]


def a_value(name: str, kind: str, run_runner, tmp_path) -> str:
    """A value the option takes, written as people write numbers ("02"); input files that exist."""
    if kind == "number":
        return "02"
    if kind == "values":
        return "3,05:2:9"
    if kind == "word":
        return "fish-extinct"
    if name == "load-state":
        run_runner("--seed", 1, "--generations", 1, "--csv", "start.csv", "--save-state", "start.state")
        return str(tmp_path / "start.state")
    if name == "points":
        (tmp_path / "points.csv").write_text("fish-pop\n3\n4\n")
        return str(tmp_path / "points.csv")
    return str(tmp_path / f"{name}.out")


# Whatever an experiment file of the runner holds, sweep() reads: the keys
# it takes become keywords, the runner's outputs are left to the runner.
@pytest.mark.parametrize("name, keyword, kind", [(name, keyword, kind) for name, keyword, kind, in_file
                                                 in _core.option_rows() if in_file])
def test_sweep_reads_every_key_the_runner_writes(run_runner, tmp_path, name, keyword, kind):
    command = [f"--{name}", a_value(name, kind, run_runner, tmp_path)]
    if name == "first-run":
        command += ["--runs", "3"]
    if name != "generations":
        # A transient is shorter than the run.
        command += ["--generations", "5" if name == "transient" else "2"]
    run_runner(*command, "--csv", "rows.csv", "--write-experiment", "written.toml")
    keywords = _core.experiment_keywords(tmp_path / "written.toml")
    assert (keyword in keywords) == bool(keyword)
    planet_pelik.sweep(experiment=tmp_path / "written.toml", jobs=1)
