"""Checks of keywords that the local and the cluster sweeps share."""

import operator
from typing import Any


def positive(name: str, value: Any) -> int:
    """The value as an int of at least 1; TypeError for what is no integer (a bool included), ValueError below 1."""
    if isinstance(value, bool) or not hasattr(type(value), "__index__"):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    if operator.index(value) < 1:
        raise ValueError(f"{name} must be at least 1, got {value!r}")
    return operator.index(value)
