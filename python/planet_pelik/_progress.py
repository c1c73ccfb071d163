"""What sweep() makes of its progress argument: a callback, or tqdm's bar."""

import contextlib
from collections.abc import Callable, Iterator
from typing import Any

Progress = Callable[[int, int], None]


@contextlib.contextmanager
def reporter(progress: Progress | bool | None, runs: int) -> Iterator[Progress | None]:
    """The callback to give the runs: the caller's own, none, or one that moves a bar closed at the end.

    tqdm.auto picks the notebook's widget in a notebook and a text bar on
    standard error elsewhere: runs done, their rate and the time left.
    """
    if progress is None or progress is False:
        yield None
    elif progress is True:
        from tqdm.auto import tqdm

        bar: Any = tqdm(total=runs, unit="run", desc="sweep", dynamic_ncols=True)
        try:
            yield lambda done, _runs: bar.update(done - bar.n)
        finally:
            bar.close()
    elif callable(progress):
        yield progress
    else:
        raise TypeError(f"progress takes True, False, None or a callable(runs_done, runs), "
                        f"not {type(progress).__name__}")
