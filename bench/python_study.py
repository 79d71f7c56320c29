"""Times a study of 32 maps, the M function with the coefficient of y in F1 swept over 32 values,
one after another in this process and on a two-worker LocalCluster, and checks that both give the
same summaries.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_study.py [--epsilon E] [--maps N]
"""

import argparse
import time

import vantrelo
from dask.distributed import Client, LocalCluster

template = {
    "f1": "x-({a})*y*(x*cos(x)+sin(x))",
    "f2": "x*sin(x)+y",
    "x": ("-4", "4"),
    "y": ("0", ".2"),
}


def without_seconds(table):
    return [{k: v for k, v in row.items() if k != "seconds"} for row in table]


def timed(run):
    start = time.perf_counter()
    table = run()
    return table, time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--epsilon", type=float, default=0.001)
    parser.add_argument("--maps", type=int, default=32)
    args = parser.parse_args()
    values = [0.25 + 0.125 * k for k in range(args.maps)]
    maps = {**template, "epsilon": args.epsilon}

    in_process, serial_seconds = timed(lambda: vantrelo.study(maps, values=values))
    start = time.perf_counter()
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        started = time.perf_counter() - start
        on_cluster, cluster_seconds = timed(
            lambda: vantrelo.study(maps, client=client, values=values))
    assert without_seconds(on_cluster) == without_seconds(in_process)
    paving_seconds = sum(row["seconds"] for row in in_process)
    print(f"{args.maps} maps, epsilon {args.epsilon}, one thread per paving")
    print(f"in process, one after another: {serial_seconds:.2f} s "
          f"(pavings {paving_seconds:.2f} s)")
    print(f"two-worker LocalCluster: {cluster_seconds:.2f} s "
          f"(cluster start-up {started:.2f} s, not counted)")
    print(f"speed-up: {serial_seconds / cluster_seconds:.2f}")


if __name__ == "__main__":
    main()
