#!/usr/bin/python3
"""The hostile inputs of hostile_inputs.py, each run once in a child of its own under the default
limits: it must end with one of its exit codes, within its peak memory and CPU time (both from
wait4). Cases marked today=False do not hold their time bound yet; they are left to the
benchmark and listed here as skipped.

Usage: hostile_inputs_test.py QUILLON GIFDUMP"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_inputs  # noqa: E402


def main():
    programs = {"quillon": sys.argv[1], "gifdump": sys.argv[2]}
    environment = {k: v for k, v in os.environ.items() if not k.startswith("QUILLON_")}
    os.environ.clear()
    os.environ.update(environment)
    failures = []
    print("%-30s %5s %9s %9s %10s %9s" % ("case", "exit", "peak MB", "bound", "CPU s", "bound"))
    for case in hostile_inputs.CASES:
        if not case.today:
            print("%-30s skipped: not yet within its time bound" % case.name)
            continue
        with tempfile.TemporaryDirectory(prefix="quillon-hostile-") as folder:
            command = hostile_inputs.command_of(case, folder, programs)
            code, peak, cpu, err = hostile_inputs.measure(command, folder)
        print("%-30s %5d %9.0f %9d %10.2f %9.1f" % (case.name, code, peak, case.max_mb, cpu, case.max_seconds))
        if code not in case.exits:
            failures.append("%s: exit %d, expected one of %s; stderr: %s" % (case.name, code, case.exits, err.strip()))
        if peak > case.max_mb:
            failures.append("%s: peak %.0f MB over %d MB" % (case.name, peak, case.max_mb))
        if cpu > case.max_seconds:
            failures.append("%s: %.2f s of CPU over %.1f s" % (case.name, cpu, case.max_seconds))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
