#!/usr/bin/python3
"""A batch on a terminal shows its progress line; Ctrl-C (SIGINT) or a kill (SIGTERM) erases it
before the program dies of the signal, so that the shell's prompt starts on a clean line. The
batch runs on a pseudo-terminal; the signal is sent once the progress line has been seen.

Usage: batch_progress_signal_test.py QUILLON"""

import os
import pty
import signal
import sys
import tempfile

ERASE = b"\r\x1b[K"


def read_until(fd, wanted, seen):
    """Reads the terminal until wanted is in what was seen; false at its end."""
    while wanted not in seen:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the child is gone and the terminal closed
            return False
        if not chunk:
            return False
        seen.extend(chunk)
    return True


def run(program, which, folder):
    batch = os.path.join(folder, "batch.txt")
    with open(batch, "w") as f:
        # Lines that each take a while, far more than will run before the signal.
        for i in range(2000):
            f.write("bord='600' text='line %d' outp='%s'\n" % (i, os.path.join(folder, "out%d.gif" % (i % 4))))
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(program, [program, "--batch", batch, "-j", "1"])
    seen = bytearray()
    if not read_until(fd, b" of 2000 lines", seen):
        return "no progress line: %r" % bytes(seen[-200:])
    os.kill(pid, which)
    rest = bytearray()
    read_until(fd, b"\0never", rest)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != which:
        return "did not die of signal %d: status %d" % (which, status)
    tail = bytes(seen + rest)
    last_line = tail.rfind(b" of 2000 lines")
    if tail.find(ERASE, last_line) < 0:
        return "the progress line was left on the terminal: %r" % tail[-120:]
    return None


def main():
    failures = []
    for which in (signal.SIGINT, signal.SIGTERM):
        with tempfile.TemporaryDirectory(prefix="quillon-progress-") as folder:
            problem = run(sys.argv[1], which, folder)
        print("%s: %s" % (signal.Signals(which).name, problem or "erased"))
        if problem:
            failures.append(problem)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
