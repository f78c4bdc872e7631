"""Starts the real service on a loopback port of its own choosing and reads its log."""

import os
import re
import signal
import socket
import subprocess
import threading
import time

QUILLON = os.environ.get("QUILLON", "quillon")
# A net for a hang only: every wait below ends on what it waits for.
HANG_LIMIT = 120


class Server:
    def __init__(self, folder, config="", args=(), env=None):
        self.config_file = os.path.join(folder, "serve.ini")
        with open(self.config_file, "w", encoding="utf-8") as out:
            out.write(config)
        environment = dict(os.environ)
        environment.pop("QUILLON_SERVE_KEYS", None)
        environment.update(env or {})
        self.environment = environment
        self.lines = []
        self.changed = threading.Condition()
        self.process = subprocess.Popen(
            [QUILLON, "--serve", "--listen", "127.0.0.1:0", "--config", self.config_file, *args],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        line = self.wait_for_line(r"listening on 127\.0\.0\.1:(\d+)")
        self.port = int(re.search(r":(\d+)$", line).group(1))

    def _read(self):
        for raw in self.process.stderr:
            with self.changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self.changed.notify_all()
        with self.changed:
            self.lines.append(None)  # the log ended
            self.changed.notify_all()

    def wait_for_line(self, pattern, start=0):
        """The first log line from index start on that matches; fails if the log ends first."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + HANG_LIMIT
        with self.changed:
            index = start
            while True:
                while index < len(self.lines):
                    line = self.lines[index]
                    if line is None:
                        raise AssertionError(f"the log ended without {pattern!r}:\n" + "\n".join(self.log()))
                    if regex.search(line):
                        return line
                    index += 1
                if not self.changed.wait(deadline - time.monotonic()):
                    raise AssertionError(f"no log line {pattern!r}")

    def count_lines(self, pattern):
        regex = re.compile(pattern)
        with self.changed:
            return sum(1 for line in self.lines if line is not None and regex.search(line))

    def log(self):
        with self.changed:
            return [line for line in self.lines if line is not None]

    def signal(self, number):
        self.process.send_signal(number)

    def wait(self):
        return self.process.wait(HANG_LIMIT)

    def stop(self):
        """Drains the server; it must end with 0 and without a sanitizer's report."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(HANG_LIMIT)
        self.reader.join(HANG_LIMIT)
        reports = [line for line in self.log() if "Sanitizer" in line or "runtime error" in line]
        assert not reports, "\n".join(self.log())
        assert self.process.returncode == 0, "\n".join(self.log())

    def connect(self):
        connection = socket.create_connection(("127.0.0.1", self.port), timeout=HANG_LIMIT)
        return connection

    def sign(self, target):
        """The signed target, as quillon --sign prints it with the server's configuration."""
        result = subprocess.run([QUILLON, "--sign", "--config", self.config_file, target], env=self.environment,
                                capture_output=True, check=True, timeout=HANG_LIMIT)
        return result.stdout.decode().strip()


def read_response(connection):
    """(status, headers, body) of one response read from a raw socket, up to the end of its body."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(65536)
        if not chunk:
            raise ConnectionError(f"closed before a whole header: {data!r}")
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0"))
    while len(body) < length:
        chunk = connection.recv(65536)
        if not chunk:
            raise ConnectionError("closed inside the body")
        body += chunk
    return status, headers, body


def command_gif(folder, options):
    """The GIF the command line makes for the options (a list of KEY=VALUE arguments)."""
    output = os.path.join(folder, "command.gif")
    subprocess.run([QUILLON, *options, f"outp={output}"], check=True, capture_output=True, timeout=HANG_LIMIT)
    with open(output, "rb") as gif:
        return gif.read()
