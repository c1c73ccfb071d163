"""Types of the compiled core, for type checkers: what help() shows, as stubs."""

import os
from collections.abc import Callable, Iterable, Sequence
from typing import Any, NamedTuple, TypedDict, overload

import numpy as np
import pandas as pd
import numpy.typing as npt

__version__: str

class _Defaults(TypedDict):
    runs: int
    generations: int
    every: int
    stop_when: str

DEFAULTS: _Defaults
"""The recording defaults of run() and sweep(), as the runner has them."""
STOP_WHEN_WORDS: tuple[str, ...]
"""The words stop_when takes, in the runner's order."""
PLOT_COLORS: tuple[str, ...]
"""The colours that tell the points of a plot apart, as "#rrggbb", in the order points take them."""

class Population(NamedTuple):
    """The fish and the sharks counted in an ocean, as World.count() returns them."""

    fish: int
    sharks: int

class World:
    """One ocean, driven step by step as the window drives it."""

    fish_pop: int
    fish_gestation: int
    shark_pop: int
    shark_gestation: int
    stomach_size: int
    def __init__(self, seed: int | None = None, **parameters: int) -> None: ...
    @property
    def kinds(self) -> npt.NDArray[np.int32]: ...
    @property
    def breed_timers(self) -> npt.NDArray[np.int32]: ...
    @property
    def stomachs(self) -> npt.NDArray[np.int32]: ...
    @property
    def priorities(self) -> npt.NDArray[np.int32]: ...
    @property
    def iterations(self) -> int: ...
    @property
    def seed(self) -> int: ...
    def initialize(self, seed: int | None = None) -> int: ...
    def empty(self) -> None: ...
    def put_in_fish(self) -> None: ...
    def put_in_sharks(self) -> None: ...
    @overload
    def step(self, generations: int = 1) -> None: ...
    @overload
    def step(self, *, n: int) -> None: ...  # the old spelling, deprecated
    def count(self) -> Population: ...
    def picture(self) -> npt.NDArray[np.uint8]: ...
    @overload
    def save_state(self, path: str | os.PathLike[str]) -> None: ...
    @overload
    def save_state(self) -> str: ...  # the old spelling of state_text(), deprecated
    @overload
    def load_state(self, path: str | os.PathLike[str]) -> None: ...
    @overload
    def load_state(self, *, text: str) -> None: ...  # the old spelling of load_state_text(), deprecated
    def state_text(self) -> str: ...
    def load_state_text(self, text: str) -> None: ...
    def __getstate__(self) -> tuple[str]: ...
    def __setstate__(self, state: tuple[str], /) -> None: ...

class Experiment:
    """The runs of one run() or sweep() call; private to the package."""

    def __init__(self, *, seed: int | None = None, runs: int = 1, generations: int = 100, every: int = 1,
                 stop_when: str = "never", points: dict[str, Sequence[int]] | None = None,
                 **parameters: int | Iterable[int]) -> None: ...
    @property
    def seed(self) -> int: ...
    @property
    def run_count(self) -> int: ...
    @property
    def title(self) -> tuple[str, str]: ...
    def arguments(self) -> dict[str, Any]: ...
    def rows(self, first_run: int = 0, end_run: int | None = None, jobs: int | None = None,
             progress: Callable[[int, int], None] | None = None) -> dict[str, npt.NDArray[np.int64]]:
        """Runs first_run..end_run-1: one int64 array per CSV column, in the CSV's order.

        Ctrl-C raises SweepInterrupted, its ``rows`` holding the runs that finished.
        """
    def write(self, path: str | os.PathLike[str], summary_path: str | os.PathLike[str] | None = None,
              jobs: int | None = None, progress: Callable[[int, int], None] | None = None,
              resume: bool = False) -> None:
        """Every run's rows to path (and summary to summary_path) as runs finish, kept in progress files."""
    def __getstate__(self) -> dict[str, Any]: ...
    def __setstate__(self, arguments: dict[str, Any], /) -> None: ...

class SweepInterrupted(KeyboardInterrupt):
    """Ctrl-C during a sweep, keeping what finished."""

    runs_done: int
    """The runs finished, in run order."""
    frame: pd.DataFrame | None
    """Their rows (sweep() without a path), or None (with a path: resume=True goes on)."""
    rows: dict[str, npt.NDArray[np.int64]] | None
    """Experiment.rows()'s columns of the runs that finished; sweep() turns them into frame."""

def row_columns() -> list[str]: ...
def point_summary_columns() -> list[str]: ...
def point_summary_text(rows: dict[str, npt.NDArray[Any]], runs: int) -> str: ...
def parameter_names() -> list[str]: ...
def palette() -> dict[str, tuple[int, int, int]]: ...
