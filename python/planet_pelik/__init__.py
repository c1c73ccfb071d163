"""Planet Pelik's ocean for notebooks.

``World`` is one ocean driven step by step, as the window drives it.
``run`` and ``sweep`` compute the headless runner's runs and return its CSV
rows as a pandas DataFrame, on this machine's cores or, given a
``dask.distributed`` client, spread over a cluster. Both run the same C++ core
as ``planet-pelik-sim``: the same arguments give the same numbers.

The plotting helpers live in ``planet_pelik.plotting`` and need matplotlib.
"""

from planet_pelik._core import Experiment, Population, World, palette, parameter_names, row_columns
from planet_pelik._frames import run, sweep

__all__ = ["Experiment", "Population", "World", "palette", "parameter_names", "row_columns", "run", "sweep"]
