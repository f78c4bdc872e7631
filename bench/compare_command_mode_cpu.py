#!/usr/bin/python3
"""Command-mode CPU time of the program with the settings window against the headless one from the
same build: the two programs the quillon and quillon-cli packages install. Command mode of the
windowed program is meant to cost what the headless one costs.

  usage: bench/compare_command_mode_cpu.py [BUILD_DIR] [runs]

BUILD_DIR holds both programs, as a build with the windows makes them: BUILD_DIR/quillon (windowed)
and BUILD_DIR/headless/quillon (default build-package/, made by scripts/package.sh; runs default 15).
Each run converts text=Hello into a file of a private folder, with a font match cache of its own
that one untimed run of each program fills first. The runs of the two programs alternate, so that a
change of the machine's load falls on both alike. The CPU time of a run is user + system time of that
child process alone (wait4). Prints the load average before and after, the median, lowest and
highest CPU time of each program, the number of shared objects each maps, and the ratio of the
medians (windowed / headless).
"""

import os
import statistics
import subprocess
import sys
import tempfile

from child_cpu import cpu_ms, load_average


def shared_objects(command, env):
    """The number of shared objects the dynamic loader opens for the command (LD_DEBUG=libs)."""
    traced = dict(env, LD_DEBUG="libs")
    result = subprocess.run(command, env=traced, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            check=True)
    return sum(1 for line in result.stderr.splitlines() if "calling init:" in line)


def main():
    build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build-package")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    programs = {"windowed": os.path.join(build, "quillon"), "headless": os.path.join(build, "headless", "quillon")}
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit("no program %s (build with -DQUILLON_GUI=ON, or run scripts/package.sh)" % path)

    with tempfile.TemporaryDirectory(prefix="quillon-cpu-") as work:
        env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"), XDG_CONFIG_HOME=os.path.join(work, "config"))
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        commands = {name: [path, "text=Hello", "outp=%s/%s.gif" % (work, name)] for name, path in programs.items()}
        for command in commands.values():
            cpu_ms(command, env)

        print("load average before: %s (%d processors)" % (load_average(), os.cpu_count()))
        times = {name: [] for name in programs}
        for _ in range(runs):
            for name, command in commands.items():
                times[name].append(cpu_ms(command, env))
        print("load average after:  %s" % load_average())
        libraries = {name: shared_objects(command, env) for name, command in commands.items()}

    print("command: quillon text=Hello outp=FILE; CPU time (user + system) of %d runs each" % runs)
    for name, path in programs.items():
        print("%-9s median %6.2f ms  lowest %6.2f ms  highest %6.2f ms  %2d shared objects  %s" %
              (name, statistics.median(times[name]), min(times[name]), max(times[name]), libraries[name], path))
    print("windowed / headless: %.2f" % (statistics.median(times["windowed"]) / statistics.median(times["headless"])))


if __name__ == "__main__":
    main()
