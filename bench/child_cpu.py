"""CPU time of one child process and the machine's load, for the scripts that time whole runs of
the program side by side."""

import os
import subprocess
import sys


def cpu_ms(command, env):
    """Runs the command; returns its user + system CPU time in milliseconds."""
    child = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("%s exited with %d" % (" ".join(command), code))
    return (usage.ru_utime + usage.ru_stime) * 1000


def load_average():
    return "%.2f %.2f %.2f" % os.getloadavg()
