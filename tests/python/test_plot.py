"""vantrelo.plot draws a paving's boxes in their colours with the Agg backend."""

import matplotlib

matplotlib.use("Agg")

import numpy as np  # noqa: E402
import vantrelo  # noqa: E402
from matplotlib.collections import PatchCollection  # noqa: E402


def test_plot_draws_each_box_in_its_degrees_colour(tmp_path):
    result = vantrelo.pave("sqrt(x)", "y^2", x=(-1, 1), y=(-0.5, 0.5), epsilon=0.05,
                           rigorous=True)
    ax = vantrelo.plot(result)
    (collection,) = [c for c in ax.collections if isinstance(c, PatchCollection)]
    assert len(collection.get_paths()) == len(result.degrees)
    expected = [tuple(v / 255 for v in vantrelo.degree_color(int(d))) for d in result.degrees]
    np.testing.assert_allclose(collection.get_facecolors()[:, :3], expected)
    assert (ax.get_xlabel(), ax.get_ylabel()) == ("x", "y")
    assert ax.get_xlim() == (-1, 1) and ax.get_ylim() == (-0.5, 0.5)
    present = {int(d) for d in np.unique(result.degrees)}
    assert [t.get_text() for t in ax.get_legend().get_texts()] == [
        vantrelo.legend_text(d) for d in (1, 2, 3, 4, 0, -1) if d in present
    ]
    ax.figure.savefig(tmp_path / "paving.png")
    assert (tmp_path / "paving.png").stat().st_size > 0
