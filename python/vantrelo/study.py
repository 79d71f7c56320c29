"""Parameter studies: many maps paved one after another, or on a Dask cluster.

On one machine, a local cluster of processes::

    from dask.distributed import Client, LocalCluster
    client = Client(LocalCluster(n_workers=4, threads_per_worker=1, processes=True))
    table = vantrelo.study(template, client=client, values=[0.1, 0.2, 0.3])

On several machines, start a scheduler (``dask scheduler``, port 8786) and on each machine a
worker (``dask worker tcp://scheduler:8786 --nthreads 1``) whose python3 imports vantrelo (the
Debian package installs it), then ``Client("tcp://scheduler:8786")``. Only the map's inputs and
its summary travel between the machines; map files are read where study() runs.
"""

import os

from . import _vantrelo

_outcome_done = "done"
_outcome_failed = "failed"


def _default_map():
    """What a map leaves out, as on the command line: the start example's inputs, the default
    epsilon, the default rounding."""
    start = _vantrelo.examples["start"]
    return {**start, "epsilon": _vantrelo.default_epsilon, "mode": "nearest"}


def map_inputs(entry):
    """A map's full inputs, as a dict with f1, f2, x, y, epsilon and mode: entry is a dict of any
    of these keys or the path of a map file (docs/map-files.md); the keys it leaves out come from
    the start example, with epsilon 0.001 and mode "nearest"."""
    if isinstance(entry, (str, os.PathLike)):
        entry = _vantrelo._read_map(os.fspath(entry))
    unknown = set(entry) - set(_default_map())
    if unknown:
        raise ValueError(f"unknown keys of a map: {sorted(unknown)}")
    inputs = {**_default_map(), **entry}
    inputs["x"] = tuple(inputs["x"])
    inputs["y"] = tuple(inputs["y"])
    if inputs["mode"] not in ("nearest", "rigorous"):
        raise ValueError(f"mode is 'nearest' or 'rigorous', not {inputs['mode']!r}")
    return inputs


def _fill(value, names):
    if isinstance(value, str):
        return value.format(**names)
    if isinstance(value, (tuple, list)):
        return tuple(_fill(v, names) for v in value)
    return value


def expand(template, values):
    """The maps of a template: each str of the template (formulas, bounds) with its ``{a}``
    placeholders filled from one entry of values, a dict of names or a value for ``a``."""
    maps = []
    for value in values:
        names = value if isinstance(value, dict) else {"a": value}
        maps.append({key: _fill(v, names) for key, v in template.items()})
    return maps


def _share(area, whole):
    return area / whole if whole > 0 else None


def run_map(inputs, threads=1):
    """Pave one map (the inputs of :func:`map_inputs`) and return its summary: the inputs, the
    outcome ("done", or "failed" with the message of the error that refused it), and the boxes,
    area and share of the domain of each colour, and the seconds it took."""
    from . import FormulaError, pave

    summary = dict(inputs)
    try:
        result = pave(
            inputs["f1"],
            inputs["f2"],
            x=inputs["x"],
            y=inputs["y"],
            epsilon=inputs["epsilon"],
            rigorous=inputs["mode"] == "rigorous",
            threads=threads,
        )
    except (FormulaError, ValueError, ArithmeticError) as e:
        summary.update(outcome=_outcome_failed, message=str(e), counts=None, areas=None)
        summary.update(shares=None, seconds=None)
        return summary
    summary.update(outcome=_outcome_done, counts=result.counts, areas=result.areas)
    summary.update(shares=result.shares, seconds=result.seconds)
    return summary


def study(maps, client=None, values=None, threads=1):
    """Pave a list of maps and return their summaries, one dict per map in input order.

    Args:
        maps: a list of maps, each a dict (keys f1, f2, x, y, epsilon, mode; those left out as on
            the command line) or the path of a map file; or, with values, one template map whose
            strings hold ``{a}`` placeholders (``{"f1": "x-({a})*y", ...}``).
        client: a ``dask.distributed.Client``; the maps are paved on its workers (which must
            import vantrelo). None paves them one after another in this process.
        values: for a template, the values of its placeholders: a list of dicts of names, or of
            values for ``a``.
        threads: threads of each paving.

    Returns:
        A list of dicts: the inputs (f1, f2, x, y, epsilon, mode), "outcome" ("done" or
        "failed", with "message"), "counts", "areas" and "shares" by colour name, "seconds".
        Everything but the seconds is the same with or without a client.
    """
    if values is not None:
        maps = expand(maps, values)
    inputs = [map_inputs(entry) for entry in maps]
    if client is None:
        return [run_map(one, threads) for one in inputs]
    futures = client.map(run_map, inputs, threads=threads, pure=False)
    return client.gather(futures)


__all__ = ["expand", "map_inputs", "run_map", "study"]
