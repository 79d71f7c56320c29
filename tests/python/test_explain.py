"""vantrelo.explain tells what vantrelo-cli --explain prints for the same run and point."""

import json

import pytest
import vantrelo

# (map, point, rigorous): points on boxes of several degrees and outcomes.
cases = [
    (vantrelo.examples["m"], (1, 0.1), False),
    (vantrelo.examples["m"], (0.01, 0.001), False),
    (vantrelo.examples["ribbon"], (2.5, 0.05), False),
    (vantrelo.examples["ribbon"], (-0.267, 0.0375), False),
    (vantrelo.examples["start"], (0.3, 0.02), True),
    (vantrelo.examples["start"], (0.3, 0.02), False),
    ({"f1": "sqrt(x)", "f2": "y", "x": ("-2", "1"), "y": ("0", "1")}, (-1, 0.5), True),
]


def cli_args(inputs, epsilon, rigorous):
    return ["--f1", inputs["f1"], "--f2", inputs["f2"], "--x", *inputs["x"], "--y",
            *inputs["y"], "--epsilon", str(epsilon), *(["--rigorous"] if rigorous else [])]


@pytest.mark.parametrize("inputs,point,rigorous", cases)
def test_explain_tells_what_the_command_line_prints(cli, inputs, point, rigorous):
    epsilon = 0.02
    result = vantrelo.pave(inputs["f1"], inputs["f2"], x=inputs["x"], y=inputs["y"],
                           epsilon=epsilon, rigorous=rigorous)
    printed = cli(*cli_args(inputs, epsilon, rigorous), "--explain", *map(str, point)).stdout
    assert vantrelo.explain(result, *point) == json.loads(printed)


def test_explain_paves_a_maps_inputs_first():
    inputs = {**vantrelo.examples["m"], "epsilon": 0.02}
    result = vantrelo.pave(inputs["f1"], inputs["f2"], x=inputs["x"], y=inputs["y"],
                           epsilon=0.02)
    assert vantrelo.explain(inputs, 1, 0.1) == vantrelo.explain(result, 1, 0.1)


def test_explain_refuses_a_point_outside_the_domain():
    result = vantrelo.pave("x^2", "y^2", epsilon=0.1)
    with pytest.raises(vantrelo.DomainError, match="outside the domain"):
        vantrelo.explain(result, 2, 0)
