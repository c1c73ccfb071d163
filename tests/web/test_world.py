"""The window's controls in the page, pressed and typed as a user would in
headless Chromium: what the ocean shows is the runner's picture pixel for
pixel, the counts are the runner's, and the saved world is the runner's
state byte for byte."""

from pathlib import Path

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select

from conftest import png_pixels

WATER = (0, 255, 255)
FISH = (0, 0, 255)
SHARK = (255, 0, 0)


def runner_picture(run_runner, *args):
    return png_pixels(run_runner(*args, "--csv", "rows.csv", "--png", "ocean.png", files=["ocean.png"])["ocean.png"])


def runner_state(run_runner, *args):
    return run_runner(*args, "--csv", "rows.csv", "--save-state", "ocean.state", files=["ocean.state"])["ocean.state"]


def step(page, times=1):
    for _ in range(times):
        generation, frames = page.generation(), page.frames()
        page.click("step")
        page.wait_painted(generation + 1, frames)


def test_fills_render_and_steps_paint_the_runners_pictures(page, run_runner):
    for button in ["put-in-fish", "put-in-sharks"]:
        page.click(button)
    frames = page.frames()
    page.click("render")
    page.wait_painted(0, frames)
    assert page.ocean_pixels().tobytes() == runner_picture(run_runner, "--seed", 7, "--generations", 0).tobytes()
    for generation in [1, 2, 3]:
        step(page)
        assert page.text("generation") == str(generation)
        expected = runner_picture(run_runner, "--seed", 7, "--generations", generation)
        assert page.ocean_pixels().tobytes() == expected.tobytes(), f"generation {generation}"


def test_step_on_an_empty_ocean_paints_water_and_counts_one(page):
    page.click("initialize")
    step(page)
    assert page.text("generation") == "1"
    assert set(page.ocean_pixels().getdata()) == {WATER}


def test_count_them_shows_the_runners_counts(page, run_runner):
    page.click("put-in-fish")
    page.click("put-in-sharks")
    step(page, 5)
    assert page.text("fish-count") == ""  # written only by Count Them, as in the window
    page.click("count-them")
    rows = run_runner("--seed", 7, "--generations", 5, "--csv", "rows.csv", files=["rows.csv"])["rows.csv"]
    fish, sharks = rows.decode().splitlines()[-1].split(",")[-2:]
    page.wait(lambda: page.text("fish-count") == fish, "the fish counted")
    assert page.text("shark-count") == sharks


def test_go_and_stop_leave_the_world_the_runner_reaches(page, run_runner):
    page.click("put-in-fish")
    page.click("put-in-sharks")
    Select(page.element("rate")).select_by_value("")
    Select(page.element("paint-every")).select_by_value("100")
    page.click("go")
    assert page.text("go") == "Stop"
    page.wait(lambda: page.generation() >= 150, "Go to run")
    page.click("go")
    assert page.text("go") == "Go"
    state = page.world_state()
    generation = page.generation()
    assert f"\niterations {generation}\n".encode() in state
    # Stop paints the generation it stopped at.
    page.wait(lambda: page.painted_generation() == generation, "the picture of the last generation")
    assert state == runner_state(run_runner, "--seed", 7, "--generations", generation)
    expected = runner_picture(run_runner, "--seed", 7, "--generations", generation)
    assert page.ocean_pixels().tobytes() == expected.tobytes()


def test_go_at_a_set_speed_paints_only_every_tenth_generation(page):
    Select(page.element("rate")).select_by_value("100")
    Select(page.element("paint-every")).select_by_value("10")
    page.click("go")
    painted = set()

    def three_paintings():
        painted.add(page.painted_generation())
        return len(painted - {None, 0}) >= 3

    page.wait(three_paintings, "three paintings")
    page.click("go")
    page.wait(lambda: page.text("go") == "Go", "the run to stop")
    assert all(generation % 10 == 0 for generation in painted - {None}), painted


def test_typed_and_slid_parameters_reach_the_world(page, run_runner):
    page.type("value-fish-gestation", "3")
    slider = page.element("slider-fish-gestation")
    assert slider.get_attribute("value") == "3"
    page.type("value-fish-pop", "5000")  # beyond the slider, which stands at its end
    assert page.element("slider-fish-pop").get_attribute("value") == "500"
    slider = page.element("slider-stomach-size")
    slider.send_keys(Keys.END)
    slider.send_keys(Keys.ARROW_LEFT, Keys.ARROW_LEFT)
    assert page.value("value-stomach-size") == "18"
    page.click("initialize")
    page.click("put-in-fish")
    page.click("put-in-sharks")
    state = page.world_state()
    assert b"\nfish-pop 5000\nfish-gestation 3\n" in state
    assert state == runner_state(run_runner, "--seed", 8, "--fish-pop", 5000, "--fish-gestation", 3,
                                 "--stomach-size", 18, "--generations", 0)


@pytest.mark.parametrize("typed, problem", [
    ("abc", "fish-gestation needs a 32-bit integer (-2147483648..2147483647), got 'abc'"),
    ("-", "fish-gestation needs a 32-bit integer (-2147483648..2147483647), got '-'"),
    ("2147483648", "fish-gestation needs a 32-bit integer (-2147483648..2147483647), got '2147483648'"),
    ("1e3", "fish-gestation needs a 32-bit integer (-2147483648..2147483647), got '1e3'"),
])
def test_a_bad_number_is_reported_and_changes_nothing(page, typed, problem):
    before = page.world_state()
    page.paste("value-fish-gestation", typed)
    assert page.message() == problem
    assert page.element("value-fish-gestation").get_attribute("aria-invalid") == "true"
    assert page.world_state() == before
    page.paste("value-fish-gestation", "6")
    assert page.message() == ""
    assert b"\nfish-gestation 6\n" in page.world_state()


def test_the_seed_is_shown_typed_and_followed(page, run_runner):
    assert page.value("seed") == "7"
    page.click("initialize")
    page.wait(lambda: page.value("seed") == "8", "the next seed")
    page.type("seed", "4294967295")
    page.element("seed").send_keys(Keys.ENTER)
    page.click("put-in-fish")
    page.click("put-in-sharks")
    assert page.world_state() == runner_state(run_runner, "--seed", 4294967295, "--generations", 0)
    page.click("initialize")
    page.wait(lambda: page.value("seed") == "0", "the seed to wrap")
    page.type("seed", "12x")
    page.click("initialize")
    assert page.message() == "seed needs an integer in 0..4294967295, got '12x'"
    assert b"\nseed 0\n" in page.world_state()


def cell_offset(page, x, y):
    """Where the middle of cell (x, y) lies from the canvas's centre."""
    return x * 3 + 1 - 150, y * 3 + 1 - 150


def test_drawn_creatures_are_exact_state(page, run_runner):
    page.click("empty")
    canvas = page.element("ocean")
    page.element("drawing").find_element("css selector", "input[value='2']").click()
    ActionChains(page.driver).move_to_element_with_offset(canvas, *cell_offset(page, 99, 0)).click().perform()
    page.element("drawing").find_element("css selector", "input[value='1']").click()
    chain = ActionChains(page.driver).move_to_element_with_offset(canvas, *cell_offset(page, 0, 0)).click_and_hold()
    chain.move_by_offset(3, 0).move_by_offset(3, 0).release().perform()
    pixels = page.ocean_pixels()
    assert pixels.getpixel((298, 1)) == SHARK and pixels.getpixel((1, 1)) == FISH and pixels.getpixel((7, 1)) == FISH
    state = page.world_state()
    cells = state.decode().split("\ncurrent ")[1].split("\nnext")[0].splitlines()
    assert cells == ["4", "0 0 1 0 0", "1 0 1 0 0", "2 0 1 0 0", "99 0 2 0 10"]
    (run_runner.folder / "drawn.state").write_bytes(state)
    step(page, 2)
    assert page.world_state() == runner_state(run_runner, "--load-state", "drawn.state", "--generations", 2)


def test_opening_a_saved_state_continues_it_as_the_runner_does(page, run_runner, tmp_path):
    saved = runner_state(run_runner, "--seed", 9, "--fish-gestation", 2, "--generations", 50)
    path = tmp_path / "a.state"
    path.write_bytes(saved)
    frames = page.frames()
    page.element("open-file").send_keys(str(path))
    page.wait_painted(50, frames)
    assert page.value("seed") == "9" and page.text("generation") == "50"
    assert page.value("value-fish-gestation") == "2"
    assert page.ocean_pixels().tobytes() == runner_picture(run_runner, "--seed", 9, "--fish-gestation", 2,
                                                           "--generations", 50).tobytes()
    assert page.download("save-state", "ocean-seed-9-generation-50.state") == saved
    assert page.download("save-picture", "ocean-seed-9-generation-50.png") == run_runner(
        "--load-state", path, "--generations", 0, "--csv", "rows.csv", "--png", "ocean.png",
        files=["ocean.png"])["ocean.png"]
    step(page, 3)
    assert page.world_state() == runner_state(run_runner, "--load-state", path, "--generations", 3)


def test_a_damaged_state_is_refused_and_changes_nothing(page, tmp_path):
    page.click("put-in-fish")
    before = page.world_state()
    path = tmp_path / "bad.state"
    path.write_text("planet-pelik-state 2\nseed 7\nfish-pop x\n")
    page.element("open-file").send_keys(str(path))
    page.wait(lambda: page.message() != "", "the refusal")
    assert page.message() == "cannot load 'bad.state': line 3: fish-pop must be a 32-bit integer, got 'x'"
    assert page.world_state() == before


def test_the_chart_follows_both_kinds(page):
    fresh = page.chart_pixels().tobytes()
    page.click("put-in-fish")
    page.click("put-in-sharks")
    step(page, 4)
    colours = set(page.chart_pixels().getdata())
    assert any(b > 200 and r < 60 and g < 60 for r, g, b in colours), "a blue fish curve"
    assert any(r > 200 and g < 60 and b < 60 for r, g, b in colours), "a red shark curve"
    page.click("initialize")
    page.wait(lambda: page.chart_pixels().tobytes() == fresh, "Initialize to empty the chart")


def test_the_page_opens_from_a_folder(browser, web_build):
    """file://, as a student opens the folder: the worker and the engine still start."""
    from conftest import Page
    page = Page(browser, Path("/nonexistent"))
    page.open((web_build / "index.html").as_uri() + "?seed=3")
    page.click("put-in-fish")
    step(page, 2)
    assert page.text("generation") == "2"
    assert FISH in set(page.ocean_pixels().getdata())
    assert page.console_errors() == []


def test_another_size_is_taken_at_initialize_and_drawn_whole(page, run_runner):
    page.paste("value-width", "50")
    page.paste("value-height", "30")
    assert not page.element("slider-width").is_displayed()  # a side has no slider
    page.click("initialize")
    page.click("put-in-fish")
    page.click("put-in-sharks")
    step(page, 2)
    shown = page.element("ocean")
    assert (shown.size["width"], shown.size["height"]) == (300, 180)  # 150 x 90 pixels, twice as large
    state = page.world_state()
    assert b"\nwidth 50\nheight 30\n" in state
    assert state == runner_state(run_runner, "--seed", 8, "--width", 50, "--height", 30, "--generations", 2)
    assert page.download("save-picture", "ocean-seed-8-generation-2.png") == run_runner(
        "--seed", 8, "--width", 50, "--height", 30, "--generations", 2, "--csv", "rows.csv", "--png", "ocean.png",
        files=["ocean.png"])["ocean.png"]
    page.paste("value-width", "0")
    assert page.message() == "width takes 1..65535, got 0"
