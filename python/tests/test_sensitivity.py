"""Sensitivity with confidence, against answers published or worked out by hand: Sobol' indices of the
Ishigami function (a = 7, b = 0.1) and of linear models, partial correlations of linear models with
Gaussian noise and the coverage of their intervals, Morris effects of linear and multiplicative models; and
the designs they take."""

import numpy as np
import pandas as pd
import pytest

from planet_pelik import designs, sensitivity
from conftest import raises_exactly

SPAN = 2 ** 20
THREE = {"fish_pop": (0, SPAN - 1), "fish_gestation": (0, SPAN - 1), "shark_pop": (0, SPAN - 1)}


def unit_of(design: pd.DataFrame, bounds) -> np.ndarray:
    """Each integer coordinate as the middle of its share of [0, 1)."""
    lows = np.array([bounds[name][0] for name in design.columns])
    widths = np.array([bounds[name][1] - bounds[name][0] + 1 for name in design.columns])
    return (design.to_numpy() - lows + 0.5) / widths


def ishigami(x: np.ndarray, a: float = 7.0, b: float = 0.1) -> np.ndarray:
    return np.sin(x[:, 0]) + a * np.sin(x[:, 1]) ** 2 + b * x[:, 2] ** 4 * np.sin(x[:, 0])


def ishigami_indices(a: float = 7.0, b: float = 0.1) -> tuple[list[float], list[float]]:
    """The analytic indices (Ishigami and Homma 1990; Sobol' and Levitan 1999)."""
    pi4, pi8 = np.pi ** 4, np.pi ** 8
    variance = a ** 2 / 8 + b * pi4 / 5 + b ** 2 * pi8 / 18 + 0.5
    v1 = b * pi4 / 5 + b ** 2 * pi8 / 50 + 0.5
    v2 = a ** 2 / 8
    v13 = b ** 2 * pi8 / 18 - b ** 2 * pi8 / 50
    return [v1 / variance, v2 / variance, 0.0], [(v1 + v13) / variance, v2 / variance, v13 / variance]


def test_sobol_indices_of_the_ishigami_function():
    design = designs.saltelli(2 ** 13, THREE, seed=11)
    x = -np.pi + 2 * np.pi * unit_of(design, THREE)
    found = sensitivity.sobol(design, ishigami(x), resamples=500)
    first, total = ishigami_indices()
    assert list(found.index) == ["fish_pop", "fish_gestation", "shark_pop"]
    np.testing.assert_allclose(found["first"], first, atol=0.03)
    np.testing.assert_allclose(found["total"], total, atol=0.03)
    for kind, expected in (("first", first), ("total", total)):
        assert (found[f"{kind}_low"] <= expected).all() and (np.array(expected) <= found[f"{kind}_high"]).all(), \
            found
        assert (found[f"{kind}_high"] - found[f"{kind}_low"] < 0.1).all()


def test_sobol_indices_of_a_linear_model_are_its_shares_of_the_variance():
    # y = 4 u1 - 2 u2 + 0 u3 on uniform inputs: S_i = ST_i = b_i^2 / sum b^2.
    design = designs.saltelli(2 ** 12, THREE, seed=3)
    u = unit_of(design, THREE)
    found = sensitivity.sobol(design, 4 * u[:, 0] - 2 * u[:, 1])
    np.testing.assert_allclose(found["first"], [0.8, 0.2, 0.0], atol=0.02)
    np.testing.assert_allclose(found["total"], [0.8, 0.2, 0.0], atol=0.02)
    assert found.loc["shark_pop", "total_high"] < 1e-9, "an input that does nothing has no total effect at all"


def test_prcc_of_a_linear_model_with_noise_is_its_partial_correlation():
    # y = 2 x1 - x2 + e, x uniform (variance 1/12), e normal (sd 0.3): the
    # partial correlation of x_i and y is b_i s_i / sqrt(b_i^2 s_i^2 + 0.09).
    generator = np.random.default_rng(5)
    inputs = pd.DataFrame(generator.uniform(size=(2000, 3)), columns=["x1", "x2", "x3"])
    outcome = 2 * inputs.x1 - inputs.x2 + 0.3 * generator.normal(size=2000)
    s = np.sqrt(1 / 12)
    expected = [2 * s / np.hypot(2 * s, 0.3), -s / np.hypot(s, 0.3), 0.0]
    values = sensitivity.prcc(inputs, outcome, ranks=False)
    np.testing.assert_allclose(values["prcc"], expected, atol=0.03)
    assert (values["low"] < expected).all() and (np.array(expected) < values["high"]).all()
    assert values.loc["x3", "p_value"] > 0.01 and values.loc["x1", "p_value"] < 1e-100
    ranked = sensitivity.prcc(inputs, outcome)
    np.testing.assert_allclose(ranked["prcc"], expected, atol=0.04)


def test_prcc_intervals_cover_the_partial_correlation_as_often_as_they_say():
    generator = np.random.default_rng(8)
    s = np.sqrt(1 / 12)
    truth = 1.5 * s / np.hypot(1.5 * s, 0.5)
    covered = 0
    for _ in range(300):
        inputs = pd.DataFrame(generator.uniform(size=(60, 2)), columns=["x1", "x2"])
        outcome = 1.5 * inputs.x1 + inputs.x2 + 0.5 * generator.normal(size=60)
        row = sensitivity.prcc(inputs, outcome, ranks=False).loc["x1"]
        covered += row.low <= truth <= row.high
    assert 0.91 <= covered / 300 <= 0.98


def test_morris_effects_of_linear_and_multiplicative_models():
    bounds = {"fish_pop": (0, 300), "shark_pop": (10, 100), "stomach_size": (1, 20)}
    design = designs.morris(30, bounds, seed=3)
    linear = 2 * design.fish_pop - 3 * design.shark_pop
    found = sensitivity.morris(design, linear, bounds)
    # An effect per whole range: b_i (high_i - low_i), the same on every trajectory.
    np.testing.assert_allclose(found["mu"], [600, -270, 0])
    np.testing.assert_allclose(found["mu_star"], [600, 270, 0])
    np.testing.assert_allclose(found["sigma"], [0, 0, 0], atol=1e-9)
    # A product's effects depend on where they are taken: they spread.
    product = sensitivity.morris(design, design.fish_pop * design.shark_pop, bounds)
    assert (product.loc[["fish_pop", "shark_pop"], "sigma"] > 0).all()
    assert product.loc["stomach_size", "mu_star"] == 0
    assert (product["mu_star_low"] <= product["mu_star"]).all()
    assert (product["mu_star"] <= product["mu_star_high"]).all()


def test_a_saltelli_design_is_its_two_matrices_and_their_mixtures():
    design = designs.saltelli(8, {"stomach_size": (1, 20), "fish_pop": (0, 999)}, seed=4)
    assert list(design.columns) == ["fish_pop", "stomach_size"] and len(design) == 8 * 4
    a, b, ab1, ab2 = (design.iloc[8 * k:8 * (k + 1)].to_numpy() for k in range(4))
    assert (ab1[:, 0] == b[:, 0]).all() and (ab1[:, 1] == a[:, 1]).all()
    assert (ab2[:, 0] == a[:, 0]).all() and (ab2[:, 1] == b[:, 1]).all()
    assert design.fish_pop.between(0, 999).all() and design.stomach_size.between(1, 20).all()
    pd.testing.assert_frame_equal(design, designs.saltelli(8, {"fish_pop": (0, 999), "stomach_size": (1, 20)}, 4))
    assert not design.equals(designs.saltelli(8, {"stomach_size": (1, 20), "fish_pop": (0, 999)}, seed=5))


def test_a_morris_design_moves_one_parameter_a_step_at_a_time():
    bounds = {"fish_gestation": (1, 31), "shark_pop": (10, 100)}
    design = designs.morris(10, bounds, seed=7, levels=6)
    assert len(design) == 10 * 3
    levels = {name: {low + round(m * (high - low) / 5) for m in range(6)} for name, (low, high) in bounds.items()}
    for name in bounds:
        assert set(design[name]) <= levels[name]
    for trajectory in design.to_numpy().reshape(10, 3, 2):
        moves = np.diff(trajectory, axis=0)
        assert ((moves != 0).sum(axis=1) == 1).all()
        assert sorted(np.flatnonzero(moves)[i] % 2 for i in range(2)) == [0, 1], "each parameter moves once"


@pytest.mark.parametrize("call, error, message", [
    (lambda: designs.saltelli(1, THREE, seed=1), ValueError,
     "n must be at least 2 for Sobol' indices with intervals, got 1"),
    (lambda: designs.morris(1, THREE, seed=1), ValueError,
     "r must be at least 2 trajectories for a spread of effects, got 1"),
    (lambda: designs.morris(0, THREE, seed=1), ValueError, "r must lie in 1..4194304, got 0"),
    (lambda: designs.morris(4, THREE, seed=1, levels=3), ValueError,
     "levels must be an even number of 2 or more, got 3"),
    (lambda: designs.morris(4, {"stomach_size": (1, 2)}, seed=1), ValueError,
     "stomach_size bounds (1, 2) are too close for 4 distinct levels"),
    (lambda: sensitivity.sobol(pd.DataFrame({"a": range(7), "b": range(7)}), range(7)), ValueError,
     "a Saltelli design of 2 parameters holds n * 4 rows, not 7"),
    (lambda: sensitivity.sobol(pd.DataFrame({"a": range(4), "b": range(4)}), range(4)), ValueError,
     "sobol() needs at least 2 base points for an interval, got 1"),
    (lambda: sensitivity.sobol(pd.DataFrame({"a": range(8), "b": range(8)}), [1.0] * 8), ValueError,
     "the outcome does not vary over the design, so no parameter explains any of it"),
    (lambda: sensitivity.sobol(pd.DataFrame({"a": range(8), "b": range(8)}), [1.0] * 7), ValueError,
     "the outcome holds 7 values for the design's 8 points"),
    (lambda: sensitivity.prcc(pd.DataFrame({"a": range(4), "b": [1, 3, 2, 4]}), range(4)), ValueError,
     "prcc() needs at least 5 points for an interval with 2 parameters, got 4"),
    (lambda: sensitivity.prcc(pd.DataFrame({"a": range(6), "b": [1] * 6}), range(6)), ValueError,
     "b does not vary over the design, so it has no partial correlation"),
    (lambda: sensitivity.prcc(pd.DataFrame({"a": range(6)}), [1, 2, np.nan, 4, 5, 6]), ValueError,
     "the outcome holds values that are not finite (NaN: a point without that outcome)"),
    (lambda: sensitivity.prcc(pd.DataFrame({"a": range(6)}), range(6), confidence=1.5), ValueError,
     "confidence must lie between 0 and 1, got 1.5"),
    (lambda: sensitivity.morris(pd.DataFrame({"a": [0, 1, 1], "b": [0, 0, 1]}), range(3),
                                {"a": (0, 3), "b": (0, 3)}), ValueError,
     "morris() needs at least 2 trajectories for an interval, got 1"),
    (lambda: sensitivity.morris(pd.DataFrame({"a": [0, 1, 1, 2, 2, 1], "b": [0, 1, 0, 0, 1, 1]}), range(6),
                                {"a": (0, 3), "b": (0, 3)}), ValueError,
     "rows 0 and 1 of the design differ in 2 parameters, not one: not a Morris trajectory"),
])
def test_bad_designs_and_outcomes_are_refused_naming_what_is_wrong(call, error, message):
    with raises_exactly(error, message):
        call()
