"""Drawing a paving with matplotlib."""

import numpy as np

from ._vantrelo import degree_color, legend_text

# The legend lists the colours in the order of the window's legend: degrees 1 to 4, the
# undecided boxes, then the boxes outside the domain of f.
_legend_order = (1, 2, 3, 4, 0, -1)


def _rgb(degree):
    return tuple(channel / 255 for channel in degree_color(degree))


def plot(result, ax=None):
    """Draw the boxes of a :class:`vantrelo.Paving` in their colours.

    One PatchCollection holds the boxes, each filled with its degree's colour as the window draws
    it; the axes are in world coordinates, labelled x and y, over the domain; the legend names the
    colours that occur, as the window's legend does.

    Args:
        result: what :func:`vantrelo.pave` returned.
        ax: the matplotlib Axes to draw on; None for a new figure's.

    Returns:
        The Axes.
    """
    import matplotlib.pyplot as plt
    from matplotlib.collections import PatchCollection
    from matplotlib.patches import Patch, Rectangle

    if ax is None:
        _, ax = plt.subplots()
    boxes = np.asarray(result.boxes)
    rectangles = [
        Rectangle((x_lo, y_lo), x_hi - x_lo, y_hi - y_lo) for x_lo, x_hi, y_lo, y_hi in boxes
    ]
    colours = [_rgb(int(degree)) for degree in result.degrees]
    ax.add_collection(PatchCollection(rectangles, facecolors=colours, edgecolors="none"))
    x_lo, x_hi = sorted(float(v) for v in result.x)
    y_lo, y_hi = sorted(float(v) for v in result.y)
    ax.set_xlim(x_lo, x_hi)
    ax.set_ylim(y_lo, y_hi)
    ax.set_xlabel("x")
    ax.set_ylabel("y")
    present = set(int(degree) for degree in np.unique(result.degrees))
    handles = [
        Patch(facecolor=_rgb(degree), edgecolor="black", linewidth=0.5, label=legend_text(degree))
        for degree in _legend_order
        if degree in present
    ]
    if handles:
        ax.legend(handles=handles, loc="best", fontsize="small")
    return ax
