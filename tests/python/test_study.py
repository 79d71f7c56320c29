"""Studies: templates and map files expanded into maps, the same summaries with and without a
Dask cluster."""

import pytest
import vantrelo
from vantrelo.study import expand, map_inputs

template = {
    "f1": "x-({a})*y*(x*cos(x)+sin(x))",
    "f2": "x*sin(x)+y",
    "x": ("-4", "4"),
    "y": ("0", ".2"),
    "epsilon": 0.02,
}
coefficients = [0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, -1]


def test_a_template_is_filled_from_each_value():
    maps = expand({"f1": "x*{a}", "f2": "y", "x": ("-{b}", "{b}")}, [{"a": 2, "b": 1.5}])
    assert maps == [{"f1": "x*2", "f2": "y", "x": ("-1.5", "1.5")}]
    assert expand({"f1": "{a}"}, [3, "y"]) == [{"f1": "3"}, {"f1": "y"}]


def test_a_map_left_incomplete_takes_the_command_lines_defaults(tmp_path):
    path = tmp_path / "m.map"
    path.write_text("# one key\nf1 = x-y\nmode = rigorous\n")
    inputs = map_inputs(path)
    assert inputs == {**vantrelo.examples["start"], "f1": "x-y", "epsilon": 0.001,
                      "mode": "rigorous"}
    with pytest.raises(vantrelo.MapFileError, match="line 1: unknown key 'foo'"):
        vantrelo.parse_map("foo = 1\n")
    with pytest.raises(ValueError, match="unknown keys"):
        map_inputs({"f3": "x"})


def test_summaries_tally_each_map_and_name_refused_ones(tmp_path):
    path = tmp_path / "start.map"
    path.write_text("epsilon = 0.05\n")
    table = vantrelo.study([path, {"f1": "x+", "epsilon": 0.05}])
    assert [row["outcome"] for row in table] == ["done", "failed"]
    done, failed = table
    direct = vantrelo.pave("x^2", "y^2", x=("-1", "1"), y=("-0.1", "0.1"), epsilon=0.05)
    assert done["counts"] == direct.counts and done["areas"] == direct.areas
    assert failed["message"].startswith('F1 "x+": syntax error')


def without_seconds(table):
    return [{k: v for k, v in row.items() if k != "seconds"} for row in table]


def test_a_cluster_gives_the_summaries_of_a_run_in_process():
    distributed = pytest.importorskip("dask.distributed")
    in_process = vantrelo.study(template, values=coefficients)
    assert len({str(row["counts"]) for row in in_process}) > 1, "the sweep changes the paving"
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            on_cluster = vantrelo.study(template, client=client, values=coefficients)
    assert without_seconds(on_cluster) == without_seconds(in_process)
