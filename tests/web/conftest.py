"""The page served on 127.0.0.1 from the build's web/ folder, Debian's
headless Chromium driving it through Selenium, and the real planet-pelik-sim
to compare with. ctest passes PELIK_WEB_BUILD and PELIK_RUNNER.

Every wait is bounded and polls for what a user would see; none assumes the
machine is fast or slow."""

import functools
import http.server
import io
import os
import subprocess
import threading
import time
from pathlib import Path

import pytest
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.by import By

# Long enough for any machine to do what a click asks; only a broken page waits this long.
PATIENCE = float(os.environ.get("PELIK_WEB_PATIENCE", "90"))


@pytest.fixture(scope="session")
def web_build():
    path = os.environ.get("PELIK_WEB_BUILD")
    if not path or not (Path(path) / "index.html").exists():
        pytest.skip("PELIK_WEB_BUILD names no built page (ctest's Web.Build makes it)")
    return Path(path)


@pytest.fixture(scope="session")
def runner_program():
    path = os.environ.get("PELIK_RUNNER")
    if not path:
        pytest.skip("PELIK_RUNNER does not name planet-pelik-sim (ctest sets it)")
    return path


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@pytest.fixture(scope="session")
def server(web_build):
    """The page on 127.0.0.1, as scripts/web.sh serves it, in a thread of this process."""
    handler = functools.partial(QuietHandler, directory=str(web_build))
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{httpd.server_port}"
    httpd.shutdown()
    thread.join(timeout=10)
    httpd.server_close()


@pytest.fixture(scope="session")
def browser(tmp_path_factory):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1400,1200",
                     "--force-device-scale-factor=1",
                     f"--user-data-dir={tmp_path_factory.mktemp('chromium-profile')}"]:
        options.add_argument(argument)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root otherwise
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = ChromeService(executable_path="/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.set_script_timeout(PATIENCE)
    yield driver
    driver.quit()


class Page:
    """The page as a user meets it: controls found by their ids, texts, the
    ocean's pixels and the files it downloads."""

    def __init__(self, driver, downloads):
        self.driver = driver
        self.downloads = downloads

    def open(self, url):
        self.driver.get(url)
        self.wait(lambda: self.driver.execute_script("return document.body.dataset.ready === 'true'"),
                  "the page to start")
        self.wait(lambda: self.status_count() > 0, "the world's first status")

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def click(self, id):
        self.element(id).click()

    def text(self, id):
        return self.element(id).text

    def value(self, id):
        return self.element(id).get_attribute("value")

    def type(self, id, text):
        field = self.element(id)
        field.clear()
        field.send_keys(text)

    def paste(self, id, text):
        """The whole text at once, as a paste puts it in the field."""
        self.driver.execute_script(
            "const field = document.getElementById(arguments[0]); field.focus(); field.value = arguments[1];"
            "field.dispatchEvent(new Event('input', {bubbles: true}));", id, text)

    def wait(self, condition, what):
        deadline = time.monotonic() + PATIENCE
        while True:
            result = condition()
            if result:
                return result
            assert time.monotonic() < deadline, f"waited {PATIENCE:.0f} s for {what}"
            time.sleep(0.02)

    def status_count(self):
        return int(self.driver.execute_script("return document.body.dataset.worldStatus || '0'"))

    def world_state(self):
        """The world's saved state, once the worker has done all it was asked:
        it answers in order, so this answer comes after all the others."""
        return self.driver.execute_async_script(
            "const done = arguments[0];"
            "Pelik.page.world.ask('saveState').then((state) => done(state.text));").encode()

    def generation(self):
        return int(self.text("generation"))

    def painted_generation(self):
        value = self.element("ocean").get_attribute("data-generation")
        return None if value is None else int(value)

    def frames(self):
        return int(self.element("ocean").get_attribute("data-frames") or 0)

    def wait_painted(self, generation, frames_before):
        self.wait(lambda: self.frames() > frames_before and self.painted_generation() == generation,
                  f"the picture of generation {generation}")

    def ocean_pixels(self):
        """The ocean as the screen shows it: a screenshot of the canvas."""
        image = Image.open(io.BytesIO(self.element("ocean").screenshot_as_png)).convert("RGB")
        assert image.size == (300, 300)
        return image

    def chart_pixels(self):
        return Image.open(io.BytesIO(self.element("chart").screenshot_as_png)).convert("RGB")

    def download(self, id, name):
        """Clicks the button and returns the bytes of the file it downloads."""
        target = self.downloads / name
        if target.exists():
            target.unlink()
        self.click(id)
        self.wait(lambda: target.exists() and not Path(str(target) + ".crdownload").exists(),
                  f"the download of {name}")
        return target.read_bytes()

    def message(self):
        return self.text("message")

    def console_errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]


@pytest.fixture
def page(browser, server, tmp_path):
    """A fresh page of seed 7 whose downloads land in tmp_path/downloads; the
    browser's console must show no error once the test is done."""
    downloads = tmp_path / "downloads"
    downloads.mkdir()
    browser.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
    browser.get_log("browser")  # what earlier tests left
    opened = Page(browser, downloads)
    opened.open(server + "/index.html?seed=7")
    yield opened
    errors = opened.console_errors()
    assert errors == [], f"the console shows errors: {errors}"


@pytest.fixture
def run_runner(runner_program, tmp_path):
    """Runs planet-pelik-sim in tmp_path/runner and returns the files asked for, by name."""
    folder = tmp_path / "runner"
    folder.mkdir()

    def run(*args, files=()):
        done = subprocess.run([runner_program, *map(str, args)], cwd=folder, capture_output=True, timeout=120)
        assert done.returncode == 0, done.stderr.decode()
        return {name: (folder / name).read_bytes() for name in files}

    run.folder = folder
    return run


def png_pixels(data):
    return Image.open(io.BytesIO(data)).convert("RGB")
