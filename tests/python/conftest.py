"""What the Python tests share: the command line built next to the module, and its boxes CSV."""

import os
import subprocess

import numpy as np
import pytest


@pytest.fixture(scope="session")
def cli():
    """Runs the build's vantrelo-cli with the given arguments and returns its completed process."""
    program = os.environ.get("VANTRELO_CLI")
    if not program:
        pytest.skip("VANTRELO_CLI does not name the command line (ctest sets it)")

    def run(*args, check=True):
        return subprocess.run(
            [program, "--no-latex", "--quiet", *args],
            capture_output=True,
            text=True,
            check=check,
        )

    return run


def read_boxes_csv(path):
    """The boxes and degrees of a --boxes file, read back exactly (%.17g)."""
    rows = np.loadtxt(path, delimiter=",", skiprows=1, ndmin=2)
    return rows[:, :4], rows[:, 4].astype(np.int8)
