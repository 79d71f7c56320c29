"""Ctrl-C stops a paving between two boxes and raises KeyboardInterrupt."""

import os
import signal
import threading
import time

import pytest
import vantrelo


def test_sigint_stops_a_long_paving_promptly():
    e = vantrelo.examples["m"]
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.3, interrupt)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            # Far longer than the timer's delay: minutes at this epsilon.
            vantrelo.pave(e["f1"], e["f2"], x=e["x"], y=e["y"], epsilon=1e-5, threads=1)
        stopped = time.monotonic()
    finally:
        timer.cancel()
    assert sent, "the paving ended before the signal"
    assert stopped - sent[0] < 0.5
    # The module is usable again after an interrupted run.
    assert vantrelo.pave("x^2", "y^2", epsilon=0.01).counts["green"] > 0
