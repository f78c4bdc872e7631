#!/usr/bin/python3
"""Command-mode CPU time of two builds of the program side by side, for a change that must not make
one conversion slower: a program built before the change against one built after it.

  usage: bench/compare_builds_cpu.py BEFORE AFTER [runs] [ARGUMENT...]

BEFORE and AFTER are the two programs (BUILD_DIR/quillon); runs defaults to 21, the arguments to a
button (text=Hello butn=true). Each run converts the arguments into a file of a private folder,
with a font match cache of each program's own that one untimed run fills first; every run's output
of the two programs must be byte-identical, or the script stops. The runs alternate, so that a
change of the machine's load falls on both alike. The CPU time of a run is user + system time of that
child process alone (wait4). Prints the load average before and after, the median, lowest and
highest CPU time of each program and the ratio of the medians (after / before).
"""

import filecmp
import os
import statistics
import sys
import tempfile

from child_cpu import cpu_ms, load_average


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    programs = {"before": os.path.realpath(sys.argv[1]), "after": os.path.realpath(sys.argv[2])}
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    arguments = sys.argv[4:] or ["text=Hello", "butn=true"]
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit("no program %s" % path)

    with tempfile.TemporaryDirectory(prefix="quillon-builds-cpu-") as work:
        commands, envs, outputs = {}, {}, {}
        for name, path in programs.items():
            home = os.path.join(work, name)
            os.makedirs(home)
            envs[name] = dict(os.environ, XDG_CACHE_HOME=os.path.join(home, "cache"),
                              XDG_CONFIG_HOME=os.path.join(home, "config"))
            for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
                envs[name].pop(variable, None)
            outputs[name] = os.path.join(home, "out.gif")
            commands[name] = [path] + arguments + ["outp=" + outputs[name]]
            cpu_ms(commands[name], envs[name])

        print("load average before: %s (%d processors)" % (load_average(), os.cpu_count()))
        times = {name: [] for name in programs}
        for _ in range(runs):
            for name, command in commands.items():
                times[name].append(cpu_ms(command, envs[name]))
            if not filecmp.cmp(outputs["before"], outputs["after"], shallow=False):
                sys.exit("the two programs wrote different files")
        print("load average after:  %s" % load_average())

    print("arguments: %s; CPU time (user + system) of %d runs each, outputs byte-identical" % (" ".join(arguments), runs))
    for name, path in programs.items():
        print("%-6s median %6.2f ms  lowest %6.2f ms  highest %6.2f ms  %s" %
              (name, statistics.median(times[name]), min(times[name]), max(times[name]), path))
    print("after / before: %.3f" % (statistics.median(times["after"]) / statistics.median(times["before"])))


if __name__ == "__main__":
    main()
