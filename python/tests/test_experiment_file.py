"""sweep(experiment=...) refuses a bad experiment file with one message naming the file and the key."""

import tracemalloc

import pytest

import planet_pelik
from conftest import raises_exactly

BAD_FILES = [
    ("runs = \n", "Invalid value (at line 1, column 8)"),
    ("fish-pops = 3\n", "unknown key 'fish-pops'"),
    ("runs = \"4\"\n", "runs takes an integer, got str '4'"),
    ("every = true\n", "every takes an integer, got bool True"),
    ("fish-pop = []\n", "fish-pop: an empty list has no values"),
    ("fish-pop = 1.5\n", "fish-pop takes an integer, got float 1.5"),
    ("stomach-size = { from = 1, to = 5, by = 2 }\n", "stomach-size: a range takes from, to and step, not 'by'"),
    ("stomach-size = { to = 5 }\n", "stomach-size: a range needs from and to"),
    ("stomach-size = { from = 5, to = 1 }\n",
     "stomach-size: the step of 5:1:1 must lead from FIRST towards LAST"),
    ("shark-pop = [1, { from = 2, to = \"3\" }]\n", "shark-pop's to takes an integer, got str '3'"),
    ("stop-when = 2\n", "stop-when takes a string, got int 2"),
    ("load-state = \"a.state\"\n", "sweep() takes no load_state=, so it cannot run 'load-state'"),
    ("experiment = \"other.toml\"\n", "unknown key 'experiment'"),
]


@pytest.mark.parametrize("text, message", BAD_FILES)
def test_a_bad_experiment_file_is_refused_naming_its_key(tmp_path, text, message):
    path = tmp_path / "e.toml"
    path.write_text(text)
    with raises_exactly(ValueError, f"experiment {str(path)!r}: {message}"):
        planet_pelik.sweep(experiment=path)


def test_the_runners_outputs_in_a_file_are_left_to_the_runner(tmp_path):
    path = tmp_path / "e.toml"
    path.write_text('seed = 3\ngenerations = 5\ncsv = "rows.csv"\nsvg = "plot.svg"\njobs = 1\n')
    frame = planet_pelik.sweep(experiment=path)
    assert frame["generation"].tolist() == [0, 1, 2, 3, 4, 5]
    assert frame["seed"].unique().tolist() == [3]
    assert sorted(p.name for p in tmp_path.iterdir()) == ["e.toml"]


# A range is counted before its values are made, as the runner counts it: one
# of 2^32 values, or 2 M values, is refused at once, without the memory its
# values would take.
@pytest.mark.parametrize("text, message", [
    ("fish-gestation = { from = -2147483648, to = 2147483647 }\n",
     "fish-gestation: -2147483648:1:2147483647 has 4294967296 values; a sweep takes at most 1000000"),
    ("shark-pop = { from = 0, to = 3999998, step = 2 }\n",
     "shark-pop: 0:2:3999998 has 2000000 values; a sweep takes at most 1000000"),
    ("stomach-size = [7, { from = 1, to = 999999 }, { from = 5, to = 1, step = -1 }]\n",
     "stomach-size: a sweep takes at most 1000000 values"),
])
def test_a_range_is_counted_before_its_values_are_made(tmp_path, text, message):
    path = tmp_path / "e.toml"
    path.write_text(text)
    tracemalloc.start()
    try:
        with raises_exactly(ValueError, f"experiment {str(path)!r}: {message}"):
            planet_pelik.sweep(experiment=path)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert peak < 8 << 20, f"{peak} bytes taken before the range was refused"
