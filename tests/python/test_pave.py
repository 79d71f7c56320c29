"""vantrelo.pave draws what vantrelo-cli --boxes writes, box for box, and tallies it."""

import json
import random

import numpy as np
import pytest
import vantrelo
from conftest import read_boxes_csv


def random_polynomial(rng):
    terms = []
    for _ in range(rng.randint(2, 4)):
        coefficient = rng.randint(-3, 3) or 1
        terms.append(f"({coefficient})*x^{rng.randint(0, 3)}*y^{rng.randint(0, 2)}")
    return "+".join(terms)


def random_maps(count, seed=7):
    rng = random.Random(seed)
    maps = []
    for _ in range(count):
        x_lo = round(rng.uniform(-2, 0), rng.randint(1, 6))
        y_lo = rng.uniform(-1, 0)
        maps.append(
            (random_polynomial(rng), random_polynomial(rng),
             (x_lo, x_lo + rng.uniform(0.5, 2)), (y_lo, y_lo + rng.uniform(0.1, 1)))
        )
    return maps


def cli_boxes(cli, tmp_path, args, rigorous):
    path = tmp_path / "boxes.csv"
    cli(*args, "--boxes", str(path), *(["--rigorous"] if rigorous else []))
    return read_boxes_csv(path)


def assert_same_boxes(result, expected):
    boxes, degrees = expected
    assert result.boxes.dtype == np.float64 and result.degrees.dtype == np.int8
    np.testing.assert_array_equal(result.boxes, boxes)
    np.testing.assert_array_equal(result.degrees, degrees)


@pytest.mark.parametrize("rigorous", [False, True])
@pytest.mark.parametrize("name", ["start", "m", "ribbon"])
def test_examples_draw_the_command_lines_boxes(cli, tmp_path, name, rigorous):
    e = vantrelo.examples[name]
    epsilon = 0.01
    result = vantrelo.pave(e["f1"], e["f2"], x=e["x"], y=e["y"], epsilon=epsilon,
                           rigorous=rigorous)
    expected = cli_boxes(cli, tmp_path, ["--example", name, "--epsilon", str(epsilon)], rigorous)
    assert len(result.degrees) > 10
    assert_same_boxes(result, expected)


@pytest.mark.parametrize("rigorous", [False, True])
@pytest.mark.parametrize("f1,f2,x,y", random_maps(4))
def test_random_polynomials_draw_the_command_lines_boxes(cli, tmp_path, f1, f2, x, y, rigorous):
    # The float bounds go to the command line as repr writes them, the shortest text of the same
    # double: both must read the same domain.
    args = ["--f1", f1, "--f2", f2, "--x", repr(x[0]), repr(x[1]), "--y", repr(y[0]),
            repr(y[1]), "--epsilon", "0.02"]
    result = vantrelo.pave(f1, f2, x=x, y=y, epsilon=0.02, rigorous=rigorous, threads=2)
    assert_same_boxes(result, cli_boxes(cli, tmp_path, args, rigorous))


def test_bounds_given_as_text_are_read_as_typed():
    as_text = vantrelo.pave("x^2", "y^2", x=("-1", "1"), y=("-.1", ".1"), epsilon=0.05)
    as_floats = vantrelo.pave("x^2", "y^2", x=(-1, 1), y=(-0.1, 0.1), epsilon=0.05)
    np.testing.assert_array_equal(as_text.boxes, as_floats.boxes)


def test_counts_and_areas_tally_the_boxes_by_colour(cli, tmp_path):
    e = vantrelo.examples["m"]
    result = vantrelo.pave(e["f1"], e["f2"], x=e["x"], y=e["y"], epsilon=0.01)
    widths = result.boxes[:, 1] - result.boxes[:, 0]
    heights = result.boxes[:, 3] - result.boxes[:, 2]
    degree_of = {name: degree for degree, name in enumerate(vantrelo.colour_names[:5])}
    degree_of["light grey"] = vantrelo.outside_domain
    assert set(result.counts) == set(vantrelo.colour_names)
    for name, degree in degree_of.items():
        mine = result.degrees == degree
        assert result.counts[name] == mine.sum(), name
        assert result.areas[name] == pytest.approx((widths * heights)[mine].sum(), rel=1e-12)
    assert sum(result.shares.values()) == pytest.approx(1, rel=1e-9)
    record = tmp_path / "record.json"
    cli("--example", "m", "--epsilon", "0.01", "--summary-json", str(record))
    colours = json.loads(record.read_text())["colours"]
    assert {name: c["boxes"] for name, c in colours.items()} == result.counts
    assert {name: c["area"] for name, c in colours.items()} == result.areas


def test_rigorous_mode_marks_boxes_outside_the_domain_of_f():
    result = vantrelo.pave("sqrt(x)", "y", x=(-2, 1), y=(0, 1), epsilon=0.05, rigorous=True)
    outside = result.degrees == vantrelo.outside_domain
    assert outside.any()
    assert (result.boxes[outside, 1] <= 0).all()
    assert result.counts["light grey"] == outside.sum()
