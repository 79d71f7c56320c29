from os import PathLike
from typing import Any, Mapping, Sequence

import numpy as np
import numpy.typing as npt
from matplotlib.axes import Axes

Bound = float | str
Pair = tuple[Bound, Bound]

class FormulaError(ValueError): ...
class DomainError(ValueError): ...
class MapFileError(ValueError): ...
class ArithmeticFault(ArithmeticError): ...

colour_names: list[str]
outside_domain: int
default_epsilon: float
examples: dict[str, dict[str, Any]]

def legend_text(degree: int) -> str: ...
def degree_color(degree: int) -> tuple[int, int, int]: ...

class Paving:
    f1: str
    f2: str
    x: Pair
    y: Pair
    epsilon: float
    rigorous: bool
    threads: int | None
    boxes: npt.NDArray[np.float64]
    degrees: npt.NDArray[np.int8]
    counts: dict[str, int]
    areas: dict[str, float]
    seconds: float
    @property
    def domain_area(self) -> float: ...
    @property
    def shares(self) -> dict[str, float | None]: ...

def pave(
    f1: str,
    f2: str,
    x: Pair = ...,
    y: Pair = ...,
    epsilon: float = ...,
    rigorous: bool = ...,
    threads: int | None = ...,
) -> Paving: ...
def eval(
    formula: str, x: Pair = ..., y: Pair = ..., rigorous: bool = ...
) -> tuple[float, float] | None: ...
def derivative(formula: str, variable: str = ...) -> str: ...
def explain(
    result_or_inputs: Paving | Mapping[str, Any] | str | PathLike[str], x: float, y: float
) -> dict[str, Any]: ...
def parse_map(text: str) -> dict[str, Any]: ...
def read_map(path: str | PathLike[str]) -> dict[str, Any]: ...
def plot(result: Paving, ax: Axes | None = ...) -> Axes: ...
def study(
    maps: Sequence[Mapping[str, Any] | str | PathLike[str]] | Mapping[str, Any],
    client: Any = ...,
    values: Sequence[Any] | None = ...,
    threads: int = ...,
) -> list[dict[str, Any]]: ...
