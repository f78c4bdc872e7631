#!/usr/bin/python3
"""Renders 200 buttons with the Python module on one thread, then on 4 threads (50 each), and
prints the median and best wall times of 15 runs each, the speed-ups and the load average (a
loaded machine gives the threads fewer CPUs than they ask for: quote the load with the figures).
The module releases the GIL while a button is made, so the threads run in parallel; the goal is
a speed-up of at least 2.5.

Usage: bench/python_threads.py [BUILD_DIR]   (default build-test/; its python/ holds the module)
"""

import os
import statistics
import sys
import threading
import time
from pathlib import Path

build = Path(sys.argv[1] if len(sys.argv) > 1 else "build-test")
sys.path.insert(0, str(build / "python"))
import quillon  # noqa: E402

BUTTONS = 200
THREADS = 4


def button(i):
    return quillon.render(colr="navy", back="$E0E0FF", butn=True, bbrd=3, size=14, text="Button %d" % i)


def run(threads):
    """Wall time and process CPU time of one run."""
    per_thread = BUTTONS // threads
    start = threading.Barrier(threads + 1)

    def work(first):
        start.wait()
        for i in range(first, first + per_thread):
            button(i)

    workers = [threading.Thread(target=work, args=(t * per_thread,)) for t in range(threads)]
    for worker in workers:
        worker.start()
    began, cpu = time.perf_counter(), time.process_time()
    start.wait()
    for worker in workers:
        worker.join()
    return time.perf_counter() - began, time.process_time() - cpu


ROUNDS = 15
# Each thread's renderer loads its faces once, before any run is timed.
run(THREADS)
load = os.getloadavg()
single = [run(1) for _ in range(ROUNDS)]
parallel = [run(THREADS) for _ in range(ROUNDS)]


def summary(runs):
    walls = [wall for wall, _ in runs]
    return statistics.median(walls), min(walls), statistics.median(cpu for _, cpu in runs)


(single_median, single_best, single_cpu), (parallel_median, parallel_best, parallel_cpu) = summary(single), summary(parallel)
print("load average before: %.2f %.2f %.2f, %d CPUs" % (*load, os.cpu_count()))
print("1 thread : %d buttons in %.3f s median, %.3f s best, %.3f s CPU (%d runs)"
      % (BUTTONS, single_median, single_best, single_cpu, ROUNDS))
print("%d threads: %d buttons in %.3f s median, %.3f s best, %.3f s CPU (%d runs)"
      % (THREADS, BUTTONS, parallel_median, parallel_best, parallel_cpu, ROUNDS))
print("speed-up: %.2fx of the medians, %.2fx of the best (goal 2.5x); CPU time / wall time with %d threads: %.2f"
      % (single_median / parallel_median, single_best / parallel_best, THREADS, parallel_cpu / parallel_median))
