"""Executes notebooks as a reader would, top to bottom, and fails on the first error.

    run_notebooks.py NOTEBOOK.ipynb...

Each runs in a fresh kernel of this very interpreter (a kernel spec written
for the run names sys.executable, so no other python3 on the PATH is
used), which inherits this process's environment: PYTHONPATH finds the
module under test. A notebook runs in a scratch folder, so the files it
writes go nowhere else, and every cell is bounded in time. A notebook named
in FIGURES must also show a figure that passes its check, read from the
picture the kernel drew.
"""

import base64
import io
import json
import os
import sys
import tempfile
from collections.abc import Callable

import numpy as np

import nbformat
from nbclient import NotebookClient
from nbclient.exceptions import CellExecutionError

CELL_TIMEOUT = 120  # seconds; the slowest cell takes a few
KERNEL = "planet-pelik-notebooks"


def points_spread_over(share: float, colour: str = "#1f77b4") -> Callable[[np.ndarray], str]:
    """A check that the markers drawn in a colour (matplotlib's first by default) lie over at least `share`
    of the picture's height: a plot whose points all sit on one line shows nothing."""
    def check(rgb: np.ndarray) -> str:
        drawn = np.all(np.abs(rgb.astype(int) - np.array(list(bytes.fromhex(colour[1:])))) < 40, axis=2)
        # A 5 x 5 square fits inside a marker, not inside an error bar's line or cap.
        markers = np.lib.stride_tricks.sliding_window_view(drawn, (5, 5)).all(axis=(2, 3))
        rows = np.flatnonzero(markers.any(axis=1))
        spread = (rows.max() - rows.min()) / rgb.shape[0] if len(rows) else 0.0
        return "" if spread >= share else f"its points span {spread:.0%} of its height, less than {share:.0%}"
    return check


# The finite-size study's shares of extinction, drawn by plotting.plot_outcomes in the plots' first colour,
# fall from most runs on the smallest ocean to none on the larger ones.
FIGURES = {"designs_and_points.ipynb": points_spread_over(0.3),
           "finite_size_study.ipynb": points_spread_over(0.3, "#332288")}


def figures(notebook) -> list[np.ndarray]:
    from PIL import Image
    shown = []
    for cell in notebook.cells:
        for output in cell.get("outputs", []):
            if "image/png" in output.get("data", {}):
                with Image.open(io.BytesIO(base64.b64decode(output["data"]["image/png"]))) as image:
                    shown.append(np.asarray(image.convert("RGB")))
    return shown


def figure_problem(path: str, notebook) -> str:
    check = FIGURES.get(os.path.basename(path))
    if check is None:
        return ""
    problems = [check(rgb) for rgb in figures(notebook)]
    if not problems:
        return "it shows no figure"
    return "" if "" in problems else "; ".join(problems)


def write_kernel_spec(folder: str) -> None:
    spec = os.path.join(folder, "kernels", KERNEL)
    os.makedirs(spec)
    with open(os.path.join(spec, "kernel.json"), "w") as file:
        # Frozen modules off: the kernel's debugger warns of them on every start.
        argv = [sys.executable, "-Xfrozen_modules=off", "-m", "ipykernel_launcher", "-f", "{connection_file}"]
        json.dump({"argv": argv, "display_name": "Python 3 (this interpreter)", "language": "python"}, file)


def execute(path: str, folder: str) -> bool:
    notebook = nbformat.read(path, as_version=4)
    client = NotebookClient(notebook, timeout=CELL_TIMEOUT, kernel_name=KERNEL,
                            resources={"metadata": {"path": folder}})
    try:
        client.execute()
    except CellExecutionError as error:
        print(f"{path}: {error}", file=sys.stderr)
        return False
    problem = figure_problem(path, notebook)
    if problem:
        print(f"{path}: {problem}", file=sys.stderr)
        return False
    print(f"{path}: {len(notebook.cells)} cells ran")
    return True


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        write_kernel_spec(folder)
        os.environ["JUPYTER_PATH"] = folder + os.pathsep + os.environ.get("JUPYTER_PATH", "")
        results = [execute(path, folder) for path in sys.argv[1:]]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
