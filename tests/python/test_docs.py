"""The README's Python example runs as written, and the example notebook is a notebook."""

import json
import re
from pathlib import Path

import matplotlib

matplotlib.use("Agg")

source = Path(__file__).resolve().parents[2]


def readme_example():
    text = (source / "README.md").read_text()
    found = re.search(
        r"<!-- python-example -->\s*```python\n(.*?)```\s*<!-- /python-example -->", text, re.S
    )
    assert found, "the README has no Python example between its markers"
    return found.group(1)


def test_the_readmes_python_example_runs(tmp_path, monkeypatch, capsys):
    monkeypatch.chdir(tmp_path)
    exec(compile(readme_example(), "README.md", "exec"), {"__name__": "readme"})
    assert (tmp_path / "m.png").stat().st_size > 0
    printed = capsys.readouterr().out.splitlines()
    # The paving's line, then one line per value of the sweep, each done.
    assert len(printed) == 7
    assert all(" done " in line for line in printed[1:])


def test_the_example_notebook_is_nbformat_4_with_code_that_compiles():
    notebook = json.loads((source / "docs/python-example.ipynb").read_text())
    assert notebook["nbformat"] == 4
    code_cells = [c for c in notebook["cells"] if c["cell_type"] == "code"]
    assert code_cells
    for cell in notebook["cells"]:
        assert {"cell_type", "metadata", "source"} <= set(cell)
    for cell in code_cells:
        assert cell["outputs"] == [] and "execution_count" in cell
        lines = [line for line in cell["source"] if not line.startswith("%")]
        compile("".join(lines), "notebook", "exec")
