#!/usr/bin/python3
"""The page's engine in WebAssembly against the native build, and Go in the page.

    bench/web_step_bench.py build/bench/pelik_step_run_bench build/web [ROUNDS]

The step: 2,000 generations of seed 11 with the default parameters from its
first fill, the median of 15 repetitions natively (BM_Step2000FromStart),
under Node and in headless Chromium (the page's own engine, World.step),
each in a fresh process. Rounds take the three in turn, starting with a
different one each time, so that a busy spell of a shared machine falls on
all of them. Prints each round's medians in microseconds a generation and
the ratios to native, then the medians over all rounds.

Go: the page in Chromium, filled, at full speed painting every 100th
generation, for 5 seconds after a second's start: generations a second and
pictures painted a second.
"""

import functools
import http.server
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService

REPEATS = 15
GENERATIONS = 2000

# World.step from its first fill, REPEATS times, in microseconds a generation.
TIMING = """
(engine, now) => {
  const world = new engine.World();
  world.initialize(11);
  world.putInFish();
  world.putInSharks();
  const start = world.stateText();
  const times = [];
  for (let k = 0; k < %(repeats)d; ++k) {
    world.open(start, 'start');
    const begin = now();
    world.step(%(generations)d);
    times.push((now() - begin) * 1000 / %(generations)d);
  }
  world.delete();
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}
""" % {"repeats": REPEATS, "generations": GENERATIONS}


def native(program):
    output = subprocess.run([program, "--benchmark_filter=^BM_Step2000FromStart/",
                             f"--benchmark_repetitions={REPEATS}", "--benchmark_format=json"],
                            check=True, capture_output=True, text=True).stdout
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            return entry["real_time"] * 1000 / GENERATIONS  # milliseconds to microseconds a generation
    raise RuntimeError("the benchmark reported no median")


def node(web):
    script = ("require(process.argv[1])().then((engine) => console.log((%s)(engine, () => performance.now())));"
              % TIMING)
    output = subprocess.run(["node", "-e", script, os.path.abspath(os.path.join(web, "pelik-engine.js"))], check=True,
                            capture_output=True, text=True).stdout
    return float(output)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def chromium(url):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="pelik-bench-")
    for argument in ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(options=options, service=ChromeService(executable_path="/usr/bin/chromedriver"))
    driver.set_script_timeout(600)
    driver.get(url)
    while not driver.execute_script("return document.body.dataset.ready === 'true'"):
        time.sleep(0.05)
    return driver


def in_chromium(url):
    driver = chromium(url)
    try:
        return driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "done((%s)(Pelik.page.engine, () => performance.now()));" % TIMING)
    finally:
        driver.quit()


def go_rate(url):
    driver = chromium(url)
    try:
        driver.find_element("id", "put-in-fish").click()
        driver.find_element("id", "put-in-sharks").click()
        driver.execute_script("document.getElementById('rate').value = '';"
                              "document.getElementById('paint-every').value = '100';")
        driver.find_element("id", "go").click()
        return driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const read = () => [performance.now(), Number(document.getElementById('generation').textContent),
                                Number(document.getElementById('ocean').dataset.frames || 0)];
            setTimeout(() => {
              const first = read();
              setTimeout(() => {
                const last = read();
                const seconds = (last[0] - first[0]) / 1000;
                done({generations: (last[1] - first[1]) / seconds, paintings: (last[2] - first[2]) / seconds});
              }, 5000);
            }, 1000);""")
    finally:
        driver.quit()


def main():
    program, web = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    server = serve(web)
    url = f"http://127.0.0.1:{server.server_port}/index.html?seed=11"
    measures = {"native": lambda: native(program), "node": lambda: node(web), "chromium": lambda: in_chromium(url)}
    names = list(measures)
    results = {name: [] for name in names}
    for round in range(rounds):
        order = names[round % 3:] + names[:round % 3]
        for name in order:
            results[name].append(measures[name]())
        line = "  ".join(f"{name} {results[name][-1]:6.2f}" for name in names)
        print(f"round {round + 1}: {line} us/gen; node {results['node'][-1] / results['native'][-1]:.2f} x, "
              f"chromium {results['chromium'][-1] / results['native'][-1]:.2f} x", flush=True)
    medians = {name: statistics.median(values) for name, values in results.items()}
    print("medians: " + "  ".join(f"{name} {value:.2f}" for name, value in medians.items()) + " us/gen; "
          f"node {medians['node'] / medians['native']:.2f} x, chromium {medians['chromium'] / medians['native']:.2f} x "
          "the native step (target <= 1.8 x)")
    go = go_rate(url)
    print(f"Go in the page, full speed, painting every 100th: {go['generations']:.0f} generations a second, "
          f"{go['paintings']:.1f} pictures a second (target >= 1000 generations a second)")
    server.shutdown()


if __name__ == "__main__":
    main()
