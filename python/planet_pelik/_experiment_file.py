"""Experiment files, as ``planet-pelik-sim --experiment`` reads them, turned into sweep()'s keywords.

Each key is a long option of the runner (``runs``, ``stop-when``,
``fish-gestation``); a parameter takes an integer, a list, or a range
``{ from = F, to = T, step = S }`` that includes T when the steps land on it
(step 1 when left out), or a list of integers and ranges. The runner's
output files (``csv``, ``summary``, ...) are its own and are left aside here.
"""

import os
import tomllib
from typing import Any

from planet_pelik import _core

# The files the runner writes: sweep() returns its rows instead.
_OUTPUTS = frozenset({"csv", "summary", "dump", "svg", "png", "save-state", "point-summary"})
# Paths that sweep() itself reads, named beside the file.
_PATHS = frozenset({"points", "load-state"})
# Integers that sweep() takes under the same name.
_NUMBERS = frozenset({"seed", "runs", "generations", "every", "jobs", "first-run"})
_RANGE_KEYS = frozenset({"from", "to", "step"})


def _integer(where: str, value: Any) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise ValueError(f"{where} takes an integer, got {type(value).__name__} {value!r}")
    return value


def _range(where: str, table: dict[str, Any]) -> range:
    """The values of { from, to, step }, as the runner's FIRST:STEP:LAST gives them: counted, never made,
    so that a huge range is refused at once, as the runner refuses it."""
    unknown = sorted(set(table) - _RANGE_KEYS)
    if unknown:
        raise ValueError(f"{where}: a range takes from, to and step, not {unknown[0]!r}")
    if "from" not in table or "to" not in table:
        raise ValueError(f"{where}: a range needs from and to")
    first, last = _integer(f"{where}'s from", table["from"]), _integer(f"{where}'s to", table["to"])
    step = _integer(f"{where}'s step", table.get("step", 1))
    if step == 0 or (last - first) * step < 0:
        raise ValueError(f"{where}: the step of {first}:{step}:{last} must lead from FIRST towards LAST")
    values = range(first, last + (1 if step > 0 else -1), step)
    if len(values) > _core.MAX_SWEEP_VALUES:
        raise ValueError(f"{where}: {first}:{step}:{last} has {len(values)} values; "
                         f"a sweep takes at most {_core.MAX_SWEEP_VALUES}")
    return values


def _parameter(where: str, value: Any) -> int | range | list[int]:
    if isinstance(value, dict):
        return _range(where, value)
    if isinstance(value, list):
        if not value:
            raise ValueError(f"{where}: an empty list has no values")
        parts = [_range(where, item) if isinstance(item, dict) else [_integer(where, item)] for item in value]
        if sum(map(len, parts)) > _core.MAX_SWEEP_VALUES:
            raise ValueError(f"{where}: a sweep takes at most {_core.MAX_SWEEP_VALUES} values")
        return [number for part in parts for number in part]
    return _integer(where, value)


def read(path: str | os.PathLike[str], accepted: frozenset[str]) -> dict[str, Any]:
    """sweep()'s keywords from the file; ``accepted`` names the keywords sweep() takes."""
    where = f"experiment {os.fspath(path)!r}"
    try:
        with open(path, "rb") as file:
            table = tomllib.load(file)
    except tomllib.TOMLDecodeError as error:
        raise ValueError(f"{where}: {error}") from error
    folder = os.path.dirname(os.fspath(path))
    parameters = set(_core.parameter_names())
    keywords: dict[str, Any] = {}
    for key, value in table.items():
        name = key.replace("-", "_")
        if key in _OUTPUTS:
            continue
        if name in parameters:
            keywords[name] = _parameter(f"{where}: {key}", value)
        elif key == "stop-when":
            if not isinstance(value, str):
                raise ValueError(f"{where}: stop-when takes a string, got {type(value).__name__} {value!r}")
            keywords[name] = value.replace("-", "_")
        elif key in _NUMBERS or key in _PATHS:
            if name not in accepted:
                raise ValueError(f"{where}: sweep() takes no {name}=, so it cannot run {key!r}")
            if key in _NUMBERS:
                keywords[name] = _integer(f"{where}: {key}", value)
            elif isinstance(value, str):
                keywords[name] = os.path.join(folder, value)
            else:
                raise ValueError(f"{where}: {key} takes a string, got {type(value).__name__} {value!r}")
        else:
            raise ValueError(f"{where}: unknown key {key!r}")
    return keywords
