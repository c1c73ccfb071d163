"""Executes notebooks as a reader would, top to bottom, and fails on the first error.

    run_notebooks.py NOTEBOOK.ipynb...

Each runs in a fresh kernel of this very interpreter (a kernel spec written
for the run names sys.executable, so no other python3 on the PATH is
used), which inherits this process's environment: PYTHONPATH finds the
module under test. A notebook runs in a scratch folder, so the files it
writes go nowhere else, and every cell is bounded in time.
"""

import json
import os
import sys
import tempfile

import nbformat
from nbclient import NotebookClient
from nbclient.exceptions import CellExecutionError

CELL_TIMEOUT = 120  # seconds; the slowest cell takes a few
KERNEL = "planet-pelik-notebooks"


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
