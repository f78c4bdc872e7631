#!/usr/bin/python3
"""Renders 200 buttons with the Python module on one thread, then on 4 threads (50 each), threads
that are already running and have rendered before, and prints the median and best wall times of
15 runs each, the speed-ups and the load average (a loaded machine gives the threads fewer CPUs
than they ask for: quote the load with the figures).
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


class Workers:
    """Threads that stay, as a server's do: started once, each with a call of its own made before
    any run is timed, then given one run's share of the buttons at a time. A run is timed from
    the moment the waiting threads are let go until the last has made its last button, so thread
    start-up, a new thread's first allocations and a renderer's first faces stay out of it."""

    def __init__(self, threads):
        self.threads = threads
        self.go = threading.Barrier(threads + 1)
        self.done = threading.Barrier(threads + 1)
        for t in range(threads):
            threading.Thread(target=self.work, args=(t,), daemon=True).start()

    def work(self, index):
        button(index)
        while True:
            self.go.wait()
            per_thread = BUTTONS // self.threads
            for i in range(index * per_thread, (index + 1) * per_thread):
                button(i)
            self.done.wait()

    def run(self):
        """Wall time and process CPU time of one run."""
        began, cpu = time.perf_counter(), time.process_time()
        self.go.wait()
        self.done.wait()
        return time.perf_counter() - began, time.process_time() - cpu


ROUNDS = 15
one, several = Workers(1), Workers(THREADS)
# Untimed: the renderer pool comes to hold a warm renderer (faces loaded, glyphs cached) for
# each of the threads that render at once.
several.run()
one.run()
load = os.getloadavg()
single = [one.run() for _ in range(ROUNDS)]
parallel = [several.run() for _ in range(ROUNDS)]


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
