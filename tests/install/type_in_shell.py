#!/usr/bin/python3
"""Types lines into an interactive shell on a pseudo-terminal, as a user at a keyboard would, so
that the shell's own line editor does the completing (word breaks, quoting, file names).

Usage: type_in_shell.py FOLDER LINE... -- SHELL [ARG...]
The shell starts in FOLDER and must print the prompt "READY> "; every LINE (with \\t for Tab) is
typed once the prompt shows. Prints everything the terminal showed; exits 1 when the prompt did
not come back within the time limit.
"""
import os
import pty
import select
import sys
import time

PROMPT = b"READY> "
LIMIT_SECONDS = 20


def read_until_prompt(fd, seen):
    """Reads the terminal until one more prompt than before has appeared."""
    wanted = seen.count(PROMPT) + 1
    deadline = time.monotonic() + LIMIT_SECONDS
    while seen.count(PROMPT) < wanted:
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            return False
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            return False
        if not chunk:
            return False
        seen.extend(chunk)
    return True


def read_until_end(fd):
    """Reads the terminal until the shell has closed it; False when it is still open after the limit."""
    deadline = time.monotonic() + LIMIT_SECONDS
    while True:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return False
        try:
            if not os.read(fd, 4096):
                return True
        except OSError:  # EIO: no process holds the terminal any more
            return True


def main():
    separator = sys.argv.index("--")
    folder, lines, shell = sys.argv[1], sys.argv[2:separator], sys.argv[separator + 1:]
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execvp(shell[0], shell)
    seen = bytearray()
    ok = read_until_prompt(fd, seen)
    for line in lines:
        if not ok:
            break
        os.write(fd, line.encode().replace(b"\\t", b"\t") + b"\n")
        ok = read_until_prompt(fd, seen)
    os.write(fd, b"exit\n")
    # The shell's end closes the terminal; only one that hangs is killed.
    if not read_until_end(fd):
        os.kill(pid, 9)
    os.waitpid(pid, 0)
    sys.stdout.write(seen.decode(errors="replace"))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
