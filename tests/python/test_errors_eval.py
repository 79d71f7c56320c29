"""Errors carry the command line's messages; eval and derivative agree with the command line."""

import math

import pytest
import vantrelo

# Inputs the run refuses: (f1, f2, x, y, exception). The message is the command line's.
refused_runs = [
    ("x+", "y", (-1, 1), (0, 1), vantrelo.FormulaError),
    ("x", "z", (-1, 1), (0, 1), vantrelo.FormulaError),
    ("x^y", "y", (-1, 1), (0, 1), vantrelo.FormulaError),
    ("x", "y", ("abc", 1), (0, 1), vantrelo.DomainError),
    ("x", "y", (-1, 1), (0, float("inf")), vantrelo.DomainError),
    ("x", "y", (1, 1), (0, 1), vantrelo.DomainError),
    ("x^400", "y", (-10, 10), (0, 1), vantrelo.ArithmeticFault),
]


def cli_message(process):
    assert process.returncode != 0
    prefix = "vantrelo-cli: "
    line = process.stderr.strip().splitlines()[-1]
    assert line.startswith(prefix)
    return line[len(prefix):]


def bound_args(x, y):
    return ["--x", str(x[0]), str(x[1]), "--y", str(y[0]), str(y[1])]


@pytest.mark.parametrize("f1,f2,x,y,error", refused_runs)
def test_refused_runs_raise_with_the_command_lines_message(cli, f1, f2, x, y, error):
    with pytest.raises(error) as raised:
        vantrelo.pave(f1, f2, x=x, y=y, epsilon=0.1)
    process = cli("--f1", f1, "--f2", f2, *bound_args(x, y), "--epsilon", "0.1", check=False)
    assert str(raised.value) == cli_message(process)


def test_error_classes_are_value_and_arithmetic_errors():
    assert issubclass(vantrelo.FormulaError, ValueError)
    assert issubclass(vantrelo.DomainError, ValueError)
    assert issubclass(vantrelo.ArithmeticFault, ArithmeticError)


# (formula, x, y, rigorous): the enclosures of --eval.
enclosures = [
    ("x^2-y", (-1, 2), (0, 0.5), False),
    ("sin(x)*y", (0.1, 3), (-1, 1), False),
    ("sqrt(x)", (4, 9), (0, 0), False),
    ("sqrt(x)", (-3, -2), (0, 0), True),
    ("1/x", (-1, 1), (0, 0), True),
    ("1/x", (0, 0), (0, 0), False),
    ("exp(x)", (21, 22), (0, 0), False),
    ("x/3", (0.1, 0.1), (0, 0), True),
]


def parse_enclosure(text):
    if text.strip() == "empty":
        return None
    lo, hi = text.split()
    return float(lo), float(hi)


@pytest.mark.parametrize("formula,x,y,rigorous", enclosures)
def test_eval_agrees_with_the_command_line(cli, formula, x, y, rigorous):
    process = cli("--eval", formula, *bound_args(x, y), *(["--rigorous"] if rigorous else []))
    assert vantrelo.eval(formula, x=x, y=y, rigorous=rigorous) == parse_enclosure(process.stdout)


def test_eval_refuses_as_the_command_line(cli):
    with pytest.raises(vantrelo.ArithmeticFault) as raised:
        vantrelo.eval("x^400", x=(10, 10))
    process = cli("--eval", "x^400", "--x", "10", "10", check=False)
    assert str(raised.value) == cli_message(process)
    with pytest.raises(vantrelo.DomainError, match="is empty"):
        vantrelo.eval("x", x=(2, 1))


def test_eval_gives_unbounded_ends_as_infinities():
    lo, hi = vantrelo.eval("ln(x)", x=(0, 1), rigorous=True)
    assert lo == -math.inf and hi <= 1e-300


# (formula, variable, the run's derivative text after three simplifications).
derivatives = [
    ("x^2", "x", "(2.000000)*((x)^((2.000000)-(1.000000)))"),
    ("y^2", "x", "0.000000"),
    ("1/x", "y", "0.000000"),
    ("x+y", "x", "(1.000000)+(0.000000)"),
    ("x*sin(x)+y", "x", "((sin(x))+((x)*(cos( x))))+(0.000000)"),
    ("x^2*y", "y", "(0.000000)+((x)^(2.000000))"),
]


@pytest.mark.parametrize("formula,variable,text", derivatives)
def test_derivative_is_the_runs(formula, variable, text):
    assert vantrelo.derivative(formula, variable) == text


def test_derivative_refuses_what_a_run_refuses():
    with pytest.raises(vantrelo.FormulaError, match="unknown variable"):
        vantrelo.derivative("z^2", "x")
    with pytest.raises(ValueError, match="variable"):
        vantrelo.derivative("x^2", "t")
