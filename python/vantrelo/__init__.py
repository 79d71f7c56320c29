"""Vantrelo from Python: pave a domain box of the plane and colour it by the injectivity degree
of a map f = (F1, F2), evaluate formulas over boxes, and run parameter studies on Dask.

    >>> import vantrelo
    >>> result = vantrelo.pave("x^2", "y^2", x=(-1, 1), y=(-0.1, 0.1))
    >>> result.counts["red"]

Every run goes through the same run driver as ``vantrelo-cli``: the same inputs draw the same
boxes, in the same order, as ``vantrelo-cli --boxes`` writes them.
"""

from ._vantrelo import (
    ArithmeticFault,
    DomainError,
    FormulaError,
    MapFileError,
    colour_names,
    degree_color,
    default_epsilon,
    legend_text,
    outside_domain,
)
from . import _vantrelo

# Imported here, so that the functions plot and study defined below stay the package's attributes
# of those names: a submodule's first import binds its name in the package.
from . import plot as _plot_module
from . import study as _study_module

__all__ = [
    "ArithmeticFault",
    "DomainError",
    "FormulaError",
    "MapFileError",
    "Paving",
    "colour_names",
    "degree_color",
    "derivative",
    "eval",
    "examples",
    "explain",
    "legend_text",
    "outside_domain",
    "parse_map",
    "pave",
    "plot",
    "read_map",
    "study",
]

#: The inputs of the command line's examples (``--example start|m|ribbon``), by name: dicts with
#: f1, f2, x and y, the bounds as the command line types them.
examples = _vantrelo.examples


class Paving:
    """The result of :func:`pave`.

    Attributes:
        f1, f2, x, y, epsilon, rigorous, threads: the inputs, as given.
        boxes: an N x 4 float64 array of the drawn boxes, one row (x_lo, x_hi, y_lo, y_hi) each,
            in drawing order.
        degrees: N int8, each box's injectivity degree 1 to 4, 0 for an undecided box, -1
            (``outside_domain``) for a box where F1 or F2 is nowhere defined (rigorous mode).
        counts: the boxes of each colour, keyed by colour name ("yellow", "red", "fuchsia",
            "black", "green", "light grey") as the command line's JSON record names them.
        areas: the area of each colour, keyed the same way.
        seconds: how long the run took.
    """

    def __init__(self, inputs, record):
        self.f1 = inputs["f1"]
        self.f2 = inputs["f2"]
        self.x = inputs["x"]
        self.y = inputs["y"]
        self.epsilon = inputs["epsilon"]
        self.rigorous = inputs["rigorous"]
        self.threads = inputs["threads"]
        self.boxes = record["boxes"]
        self.degrees = record["degrees"]
        self.counts = dict(zip(colour_names, record["counts"]))
        self.areas = dict(zip(colour_names, record["areas"]))
        self.seconds = record["seconds"]

    @property
    def domain_area(self):
        """The area of the domain box: |x_hi - x_lo| * |y_hi - y_lo|."""
        x_lo, x_hi = (float(v) for v in self.x)
        y_lo, y_hi = (float(v) for v in self.y)
        return abs(x_hi - x_lo) * abs(y_hi - y_lo)

    @property
    def shares(self):
        """The share of the domain's area of each colour, keyed as ``areas``."""
        whole = self.domain_area
        return {name: area / whole if whole > 0 else None for name, area in self.areas.items()}

    def __repr__(self):
        return (
            f"Paving(f1={self.f1!r}, f2={self.f2!r}, x={self.x!r}, y={self.y!r}, "
            f"epsilon={self.epsilon!r}, boxes={len(self.degrees)})"
        )


def pave(f1, f2, x=(-1, 1), y=(-0.1, 0.1), epsilon=default_epsilon, rigorous=False, threads=None):
    """Pave the domain box x * y and colour each box by the injectivity degree of f = (F1, F2).

    Args:
        f1, f2: the formulas F1(x, y) and F2(x, y), as typed in the window or given to
            ``vantrelo-cli --f1/--f2``.
        x, y: (lower, upper) bounds of the domain. A float is given to the run as the shortest
            text that reads back as the same double; a str is read as the command line reads
            ``--x LO HI``. The defaults are the start example's domain.
        epsilon: boxes no wider than this are drawn undecided (yellow).
        rigorous: round outward, as ``--rigorous``; boxes where F1 or F2 is nowhere defined are
            then drawn light grey (degree -1) instead of faulting.
        threads: threads of the paving engine; None for one per core.

    Returns:
        A :class:`Paving` with the drawn boxes, their degrees, the boxes and area of each colour.

    Raises:
        FormulaError: a formula the run refuses (syntax, unknown variable, exponent), with the
            command line's message.
        DomainError: a bound that is not a finite number, or a domain that cannot be paved.
        ArithmeticFault: a floating-point fault in the default rounding.
        KeyboardInterrupt: Ctrl-C, which stops the paving between two boxes.

    The GIL is released while the paving runs. No LaTeX file is written.
    """
    inputs = {
        "f1": f1,
        "f2": f2,
        "x": tuple(x),
        "y": tuple(y),
        "epsilon": float(epsilon),
        "rigorous": bool(rigorous),
        "threads": threads,
    }
    record = _vantrelo._pave(
        f1, f2, tuple(x), tuple(y), float(epsilon), bool(rigorous), threads or 0
    )
    return Paving(inputs, record)


def eval(formula, x=(0, 0), y=(0, 0), rigorous=False):
    """The enclosure of a formula over the box x * y, as ``vantrelo-cli --eval`` prints it.

    Args:
        formula: a formula of x and y.
        x, y: (lower, upper) bounds; a box may be a point, (3, 3).
        rigorous: round outward, as ``--rigorous``.

    Returns:
        (lo, hi) as floats, with -inf and inf for unbounded ends, or None for the empty set.

    Raises:
        FormulaError, DomainError, ArithmeticFault: as the command line refuses the formula, the
            bounds or the arithmetic.
    """
    return _vantrelo._eval(formula, tuple(x), tuple(y), bool(rigorous))


def derivative(formula, variable="x"):
    """The derivative of a formula with respect to "x" or "y", as a run computes dF/dx and dF/dy
    (differentiated, then simplified three times), in the fully parenthesised text of the run's
    LaTeX files: ``derivative("x^2", "x")`` is ``"(2.000000)*(x)"``.

    Raises:
        FormulaError: a formula a run would refuse.
        ValueError: a variable other than "x" or "y".
    """
    return _vantrelo._derivative(formula, variable)


def explain(result_or_inputs, x, y):
    """Why the drawn box that holds the point (x, y) has its colour: its preimage test retold, with
    the fields ``vantrelo-cli --explain X Y`` prints.

    Args:
        result_or_inputs: a :class:`Paving`, or a map's inputs (a dict as :func:`study` takes, or
            a map file's path), which is paved first.
        x, y: the point; of several boxes that hold it (on a shared edge), the last drawn.

    Returns:
        A dict: "point" and "box" ({"x": {"lower", "upper"}, "y": ...}), "degree" and "colour" as
        drawn, "examined" (wider than epsilon, so tested), "test_degree", "outcome" (what decided
        the degree, "proven", "clusters meet", ...), "image" (the enclosures of F1 and F2 over the
        box, None when empty), "early_stop", "clusters_meet", "faulted", "proven_clusters" and
        "clusters" (each a box with the "step" that decided its proof).

    Raises:
        DomainError: a point outside the domain.
        ValueError: a point that no drawn box holds (boxes of 5 or more preimages are not drawn).
    """
    result = result_or_inputs
    if not isinstance(result, Paving):
        inputs = _study_module.map_inputs(result_or_inputs)
        result = pave(inputs["f1"], inputs["f2"], x=inputs["x"], y=inputs["y"],
                      epsilon=inputs["epsilon"], rigorous=inputs["mode"] == "rigorous")
    return _vantrelo._explain(result.f1, result.f2, tuple(result.x), tuple(result.y),
                              result.epsilon, result.rigorous, result.boxes, result.degrees,
                              float(x), float(y))


def parse_map(text):
    """The keys a map file's text sets (docs/map-files.md), as a dict: f1, f2 (str), x, y
    ((lower, upper) texts), epsilon (float), mode ("nearest" or "rigorous"). A key the text
    leaves out is absent.

    Raises:
        MapFileError: the first line at fault, as ``vantrelo-cli --map`` names it.
    """
    return _vantrelo._parse_map(text)


def read_map(path):
    """:func:`parse_map` of the file at path. Raises RuntimeError when it cannot be read."""
    return _vantrelo._read_map(str(path))


def plot(result, ax=None):
    """Draw a :class:`Paving` with matplotlib: its boxes in their colours, axes x and y in world
    coordinates, a legend of the colours that occur. Draws on ax, or on a new figure's Axes when
    ax is None, and returns the Axes."""
    return _plot_module.plot(result, ax)


def study(maps, client=None, values=None, threads=1):
    return _study_module.study(maps, client=client, values=values, threads=threads)


study.__doc__ = _study_module.study.__doc__
