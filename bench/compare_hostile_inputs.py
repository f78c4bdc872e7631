#!/usr/bin/python3
"""The hostile inputs of the table test (tests/app/hostile_inputs.py), every case including the
large images, timed on two builds side by side: exit code, peak memory and CPU time of each run
(wait4, one child per run), with the load average.

  bench/compare_hostile_inputs.py NEW_QUILLON NEW_GIFDUMP [OLD_QUILLON OLD_GIFDUMP]

An old build for comparison: check out the older commit in a folder of its own, build it, and
pass its quillon and tools/gifdump. A case the old build would take too long on stops after
TIMEOUT_SECONDS of wall time (default 400) and shows as a timeout."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
import hostile_inputs  # noqa: E402
from child_cpu import load_average  # noqa: E402

TIMEOUT = float(os.environ.get("TIMEOUT_SECONDS", "400"))


def measured(case, programs):
    """(exit, peak MB, CPU s) of one run."""
    with tempfile.TemporaryDirectory(prefix="quillon-hostile-bench-") as folder:
        command = hostile_inputs.command_of(case, folder, programs)
        code, peak, cpu, _ = hostile_inputs.measure(command, folder, TIMEOUT)
    return code, peak, cpu


def cell(result):
    code, peak, cpu = result
    return "%7s %8.0f %8.2f" % (code, peak, cpu)


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    builds = [{"quillon": sys.argv[1], "gifdump": sys.argv[2]}]
    if len(sys.argv) == 5:
        builds.insert(0, {"quillon": sys.argv[3], "gifdump": sys.argv[4]})
    print("load average before: " + load_average())
    titles = ["before", "after"] if len(builds) == 2 else ["now"]
    print("%-28s %-8s " % ("case", "bound") + " | ".join("%-25s" % ("%s: exit, MB, CPU s" % t) for t in titles))
    for case in hostile_inputs.CASES:
        results = [measured(case, programs) for programs in builds]
        bound = "%dMB %gs%s" % (case.max_mb, case.max_seconds, "" if case.today else "*")
        print("%-28s %-8s " % (case.name, bound) + " | ".join(cell(r) for r in results), flush=True)
    print("load average after: " + load_average())
    print("* not yet within this bound")


if __name__ == "__main__":
    main()
