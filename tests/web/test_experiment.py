"""The experiment panel in headless Chromium: a single run and a sweep set
up in its fields, computed in the page's workers, and the files it
downloads, each the runner's bytes for the same experiment."""

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.support.select import Select

FILES = {"download-rows": ("rows.csv", "--csv"), "download-summary": ("summary.csv", "--summary"),
         "download-plot": ("plot.svg", "--svg")}
# A single run's too: its last ocean.
ALL_FILES = dict(FILES, **{"download-picture": ("ocean.png", "--png"),
                           "download-state": ("ocean.state", "--save-state")})


def fill(page, fields, start="fill"):
    Select(page.element("experiment-start")).select_by_value(start)
    for name, value in fields.items():
        if name == "stop-when":
            Select(page.element("experiment-stop-when")).select_by_value(value)
        else:
            page.paste("experiment-" + name, str(value))


def run(page):
    done = int(page.driver.execute_script("return document.body.dataset.experimentsDone || '0'"))
    page.click("experiment-run")
    page.wait(lambda: int(page.driver.execute_script("return document.body.dataset.experimentsDone || '0'")) > done
              or page.text("experiment-message") != "", "the experiment to finish")
    assert page.text("experiment-message") == ""
    assert page.element("experiment-plot").is_displayed()


def runner_files(run_runner, options, *extra):
    args = [word for name, value in options.items() for word in ("--" + name, value)]
    for name, option in FILES.values():
        args += [option, name]
    return run_runner(*args, *extra, files=[name for name, _ in FILES.values()] +
                      [name for name, option in ALL_FILES.values() if option in extra])


# The summary's time measures need FFTW, which the page has not: it leaves
# them empty, and every other cell is the runner's.
TIME_MEASURES = {"fish_late_mean", "fish_late_sd", "fish_cv", "fish_period", "fish_power", "sharks_late_mean",
                 "sharks_late_sd", "sharks_cv", "sharks_period", "sharks_power", "sharks_lag", "lag_correlation"}


def assert_same_summary(page_bytes, runner_bytes):
    page_lines = [line.split(",") for line in page_bytes.decode().splitlines()]
    runner_lines = [line.split(",") for line in runner_bytes.decode().splitlines()]
    header = page_lines[0]
    assert set(header) >= TIME_MEASURES
    kept = [k for k, name in enumerate(header) if name not in TIME_MEASURES]
    assert [[line[k] for k in kept] for line in page_lines] == [[line[k] for k in kept] for line in runner_lines]
    assert all(line[k] == "" for line in page_lines[1:] for k, name in enumerate(header) if name in TIME_MEASURES)


def assert_same_file(name, page_bytes, runner_bytes):
    if name == "summary.csv":
        assert_same_summary(page_bytes, runner_bytes)
    else:
        assert page_bytes == runner_bytes, name


def assert_downloads(page, expected):
    for button, (name, _) in FILES.items():
        assert_same_file(name, page.download(button, name), expected[name])


def assert_experiment_file_repeats_it(page, run_runner, start=None):
    """The experiment file, run by the runner beside the page's start file,
    writes the very files the page downloaded."""
    names = [name for name, _ in FILES.values()]
    if page.element("download-state").is_displayed():
        names += ["ocean.png", "ocean.state"]
    for name in names:
        if not (page.downloads / name).exists():
            page.download(next(button for button, (file, _) in ALL_FILES.items() if file == name), name)
    copied = ["experiment.toml"] + ([start] if start else [])
    for name, button in zip(copied, ["download-experiment", "download-start"]):
        (run_runner.folder / name).write_bytes(page.download(button, name))
    theirs = run_runner("--experiment", "experiment.toml", files=names)
    for name in names:
        assert_same_file(name, (page.downloads / name).read_bytes(), theirs[name])


@pytest.mark.parametrize("options", [
    {"seed": 7, "runs": 1, "generations": 120, "every": 2, "fish-gestation": 3},
    {"seed": 4000000000, "runs": 1, "generations": 300, "shark-pop": 400, "stop-when": "either-extinct"},
], ids=["seed 7 every second generation", "many sharks until one kind dies out"])
def test_a_single_run_downloads_the_runners_files(page, run_runner, options):
    fill(page, options)
    run(page)
    expected = runner_files(run_runner, options, "--save-state", "ocean.state", "--png", "ocean.png")
    assert_downloads(page, expected)
    assert page.download("download-state", "ocean.state") == expected["ocean.state"]
    assert page.download("download-picture", "ocean.png") == expected["ocean.png"]
    assert_experiment_file_repeats_it(page, run_runner)


def test_a_sweep_of_two_parameters_downloads_the_runners_files(page, run_runner):
    options = {"seed": 1, "runs": 3, "generations": 80, "fish-gestation": "3,6", "shark-pop": "50:40:130"}
    fill(page, options)
    run(page)
    assert page.text("experiment-status") == "18 of 18 runs: done"
    assert not page.element("download-state").is_displayed()  # a batch shows no one ocean
    assert_downloads(page, runner_files(run_runner, options))
    assert_experiment_file_repeats_it(page, run_runner)


def test_the_world_in_the_picture_is_continued_as_the_runner_continues_its_state(page, run_runner):
    page.click("put-in-fish")
    page.click("put-in-sharks")
    for _ in range(3):
        page.click("step")
    state = page.world_state()
    (run_runner.folder / "world.state").write_bytes(state)
    fill(page, {"generations": 50, "runs": 9, "fish-pop": 1}, start="state")  # the state's own count for both
    run(page)
    assert_downloads(page, runner_files(run_runner, {"load-state": "world.state", "generations": 50}))
    assert page.download("download-start", "start.state") == state
    assert_experiment_file_repeats_it(page, run_runner, "start.state")


def test_the_ocean_drawn_in_the_picture_starts_every_run(page, run_runner):
    page.click("empty")
    canvas = page.element("ocean")
    page.element("drawing").find_element("css selector", "input[value='2']").click()
    ActionChains(page.driver).move_to_element_with_offset(canvas, 1, 1).click().perform()
    page.element("drawing").find_element("css selector", "input[value='1']").click()
    ActionChains(page.driver).move_to_element_with_offset(canvas, 4, 1).click().perform()
    assert page.world_state().decode().count("\n50 50 2 0 10\n51 50 1 0 0\n") == 1
    (run_runner.folder / "cells.txt").write_text("50 50 2 0 10\n51 50 1 0 0\n")
    options = {"seed": 3, "runs": 4, "generations": 60}
    fill(page, options, start="drawn")
    run(page)
    assert_downloads(page, runner_files(run_runner, dict(options, **{"load-state": "cells.txt"})))
    assert_experiment_file_repeats_it(page, run_runner, "start-cells.txt")


@pytest.mark.parametrize("fields, problem", [
    ({"runs": "0"}, "runs must be at least 1, got '0'"),
    ({"fish-gestation": "3,,6"}, "fish-gestation: expected a 32-bit integer, got ''"),
    ({"seed": "seven"}, "seed needs an integer in 0..4294967295, got 'seven'"),
])
def test_a_bad_field_is_reported_and_nothing_runs(page, fields, problem):
    fill(page, fields)
    page.click("experiment-run")
    page.wait(lambda: page.text("experiment-message") != "", "the refusal")
    assert page.text("experiment-message") == problem
    assert not page.element("experiment-downloads").is_displayed()
