"""Planet Pelik's ocean for notebooks.

``World`` is one ocean driven step by step, as the window drives it, its
start drawn at random or from numpy arrays. ``run`` and ``sweep`` compute
the headless runner's runs (over every combination of values, or over
points listed one by one) and return its CSV rows as a pandas DataFrame, on
this machine's cores or, given a ``dask.distributed`` client, spread over a
cluster; ``sweep(path=...)`` writes them to a file as they finish instead,
resumable after Ctrl-C, and ``sweep_chunks`` yields them a piece at a time.
``summary`` sums each run up as the runner's ``--summary`` does, and
``point_summary`` each point's runs as its ``--point-summary`` does. Both run the same C++ core
as ``planet-pelik-sim``: the same arguments give the same numbers.

Names: the parameters and the DataFrame's columns are the runner's CSV
columns (``fish_pop``, ``shark_pop``, ..., ``fish``, ``sharks``); everything
else is spelled as Python spells it, with underscores (``stop_when="fish_extinct"``),
and a count of generations is ``generations`` wherever it is given.

The plotting helpers live in ``planet_pelik.plotting`` and need matplotlib.
"""

import warnings
from typing import Any

from planet_pelik import _core
from planet_pelik._core import Correlation, Patches, Population, World, __version__, palette, parameter_names, \
    row_columns
from planet_pelik._frames import SweepInterrupted, point_summary, run, summary, sweep, sweep_chunks
from planet_pelik._measures import point_curves, spectrum

__all__ = ["Correlation", "Patches", "Population", "SweepInterrupted", "World", "__version__", "palette",
           "parameter_names", "point_curves", "point_summary", "row_columns", "run", "spectrum", "summary", "sweep",
           "sweep_chunks"]


def __getattr__(name: str) -> Any:
    """The experiment class, once exported, is private now: still found, with a warning."""
    if name == "Experiment":
        warnings.warn("planet_pelik.Experiment is private; run() and sweep() make the runs",
                      DeprecationWarning, stacklevel=2)
        return _core.Experiment
    raise AttributeError(f"module 'planet_pelik' has no attribute {name!r}")
