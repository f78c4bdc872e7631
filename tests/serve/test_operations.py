"""Running the service: health and readiness, a full queue, the render deadline, the connection
limit, reloading on SIGHUP and draining on SIGTERM under load."""

import http.client
import re
import signal
import tempfile
import threading

import pytest

from serve_harness import HANG_LIMIT, Server, read_response

# A scroll that takes a second or two to make: ten times any deadline below, so that it is surely
# still being made when the test acts on it.
SLOW = "/gif?text=WMWMWMWMWMWMWMWMWMWMWMWMWMWMWM&anim=scroll&size=40"
SLOW_LIMITS = "[limits]\nframe_pixels = 200000000\n"


@pytest.fixture
def folder():
    with tempfile.TemporaryDirectory(prefix="quillon-serve-ops-") as path:
        yield path


def metric(server, name):
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    connection.request("GET", "/metrics")
    text = connection.getresponse().read().decode()
    connection.close()
    found = re.search(r"^" + re.escape(name) + r" (\S+)$", text, re.M)
    return float(found.group(1)) if found else 0.0


def wait_until(condition):
    """Asks again as soon as the last answer came; the limit is only a net for a hang."""
    import time
    deadline = time.monotonic() + HANG_LIMIT
    while not condition():
        assert time.monotonic() < deadline, "the condition never held"


def fetch(server, target, connection=None):
    own = connection is None
    connection = connection or http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    connection.request("GET", target)
    response = connection.getresponse()
    body = response.read()
    if own:
        connection.close()
    return response, body


def test_health_readiness_and_the_unsigned_mode_in_the_log(folder):
    server = Server(folder, "", ["--allow-unsigned"])
    try:
        assert server.count_lines("--allow-unsigned: requests without a signature are served") == 1
        assert fetch(server, "/healthz")[0].status == 200
        assert fetch(server, "/readyz")[0].status == 200
    finally:
        server.stop()
    keyless = Server(folder, "")
    try:
        assert keyless.count_lines("no signing keys: only public presets are served") == 1
        assert fetch(keyless, "/gif?text=Hi")[0].status == 403
    finally:
        keyless.stop()


def test_keys_come_from_the_environment(folder):
    key = "00112233445566778899aabbccddeeff"
    server = Server(folder, "[server]\nkeys = ffeeddccbbaa99887766554433221100\n",
                    env={"QUILLON_SERVE_KEYS": key + ",0123456789abcdef0123456789abcdef"})
    try:
        signed = server.sign("/gif?text=Hi")
        assert fetch(server, signed)[0].status == 200
        import hmac, hashlib
        assert signed.endswith(hmac.new(bytes.fromhex(key), b"/gif?text=Hi", hashlib.sha256).hexdigest())
    finally:
        server.stop()


def test_a_full_queue_answers_429_and_a_late_image_503(folder):
    server = Server(folder, "[server]\nworkers = 1\nqueue = 0\nrender_timeout = 0.2\n" + SLOW_LIMITS, ["--allow-unsigned"])
    try:
        answers = {}
        slow = threading.Thread(target=lambda: answers.update(slow=fetch(server, SLOW)))
        slow.start()
        wait_until(lambda: metric(server, "quillon_jobs_in_flight") == 1)
        busy, body = fetch(server, "/gif?text=busy")
        assert busy.status == 429
        assert busy.getheader("Retry-After") == "1"
        assert busy.getheader("Cache-Control") == "no-store"
        slow.join(HANG_LIMIT)
        late = answers["slow"][0]
        assert late.status == 503
        assert late.getheader("X-Quillon-Refusal") == "the image took longer than the server's time limit to make"
        # The thread is free again once its job has ended: the answer goes out before the render
        # thread leaves the job, so the test waits for the pool to say so.
        wait_until(lambda: metric(server, "quillon_jobs_in_flight") == 0)
        assert fetch(server, "/gif?text=free")[0].status == 200
    finally:
        server.stop()


def test_connections_over_the_limit_wait_until_one_ends(folder):
    server = Server(folder, "[server]\nconnections = 2\n", ["--allow-unsigned"])
    try:
        first = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
        assert fetch(server, "/healthz", first)[0].status == 200
        second = server.connect()
        second.sendall(b"GET /healthz HTTP/1.1\r\n\r\n")
        assert read_response(second)[0] == 200
        third = server.connect()  # taken by the kernel, not yet by the server
        third.sendall(b"GET /healthz HTTP/1.1\r\n\r\n")
        assert re.search(rb"^quillon_connections 2$", fetch(server, "/metrics", first)[1], re.M)
        second.close()
        assert read_response(third)[0] == 200
        third.close()
        first.close()
    finally:
        server.stop()


def test_sighup_reloads_without_dropping_connections(folder):
    server = Server(folder, "[preset early]\noptions = text=early\npublic = true\n")
    try:
        kept = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
        assert fetch(server, "/p/early", kept)[0].status == 200
        assert fetch(server, "/p/late", kept)[0].status == 404
        with open(server.config_file, "w") as out:
            out.write("[preset early]\noptions = text=early\npublic = true\n[preset late]\noptions = text=late\npublic = true\n")
        before = len(server.log())
        server.signal(signal.SIGHUP)
        server.wait_for_line("configuration reloaded", before)
        socket_before = kept.sock
        assert fetch(server, "/p/late", kept)[0].status == 200
        assert kept.sock is socket_before

        with open(server.config_file, "w") as out:
            out.write("[preset early]\nbogus = 1\n")
        before = len(server.log())
        server.signal(signal.SIGHUP)
        server.wait_for_line("configuration not reloaded, the old one stays: unknown setting", before)
        assert fetch(server, "/p/late", kept)[0].status == 200
        kept.close()
    finally:
        server.stop()
    assert server.process.returncode == 0


class LoadClient(threading.Thread):
    """Asks for images on one kept-alive connection after the other until the server stops it."""

    def __init__(self, server, number, answered):
        super().__init__(daemon=True)
        self.server, self.number, self.answered = server, number, answered
        self.statuses = []
        self.failures = []

    def run(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=HANG_LIMIT)
        count = 0
        while True:
            count += 1
            try:
                connection.request("GET", f"/gif?text=load+{self.number}+{count}&size=30&anim=blink")
                response = connection.getresponse()
                body = response.read()
            except ConnectionRefusedError:
                return  # the server takes no more connections: the request was never accepted
            except (http.client.RemoteDisconnected, ConnectionResetError, BrokenPipeError) as error:
                # Closed before any byte of an answer: counted against the server's own log below.
                self.failures.append(type(error).__name__)
                connection.close()
                continue
            assert len(body) == int(response.getheader("Content-Length"))
            self.statuses.append(response.status)
            with self.answered:
                self.answered.notify_all()


def test_sigterm_under_load_answers_every_request_it_read(folder):
    server = Server(folder, "[server]\nworkers = 2\nqueue = 1000\ngrace = 60\n", ["--allow-unsigned"])
    # A request begun before the signal and finished after it: readiness is what it learns.
    probe = server.connect()
    probe.sendall(b"GET /readyz HTTP/1.1\r\nHost: x\r\n")
    wait_until(lambda: metric(server, "quillon_requests_in_flight") >= 2)  # the probe and this one

    answered = threading.Condition()
    clients = [LoadClient(server, n, answered) for n in range(6)]
    for client in clients:
        client.start()
    with answered:
        answered.wait_for(lambda: sum(len(c.statuses) for c in clients) >= 30, HANG_LIMIT)
    server.signal(signal.SIGTERM)
    server.wait_for_line("draining: no new connections")
    probe.sendall(b"\r\n")
    status, headers, _ = read_response(probe)
    assert status == 503
    assert headers.get("connection") == "close"

    assert server.wait() == 0
    for client in clients:
        client.join(HANG_LIMIT)
        assert not client.is_alive()
    assert server.count_lines("drained: every request read was answered") == 1
    assert server.count_lines("grace time over") == 0
    received = sum(len(c.statuses) for c in clients)
    assert all(status == 200 for c in clients for status in c.statuses)
    # Every request the server read, it answered, and every answer arrived whole.
    assert server.count_lines(r'"GET /gif\?text=load') == received
    assert received >= 30


def test_the_modes_refuse_bad_arguments_with_their_status(folder):
    import os
    import subprocess
    from serve_harness import QUILLON
    bad_config = os.path.join(folder, "bad.ini")
    with open(bad_config, "w") as out:
        out.write("[server]\nqueue = many\n")
    taken = Server(folder, "", ["--allow-unsigned"])
    try:
        cases = [
            (["--serve", "--bogus"], 2, "--serve takes --listen"),
            (["--serve", "--listen"], 2, "--serve takes --listen"),
            (["--serve", "--listen", "localhost:80"], 2, "not an address to listen on"),
            (["--serve", "--config", bad_config], 2, "bad value for [server] queue: 'many'"),
            (["--serve", "--config", os.path.join(folder, "absent.ini")], 1, "cannot read the configuration"),
            (["--serve", "--listen", f"127.0.0.1:{taken.port}"], 1, f"cannot listen on 127.0.0.1:{taken.port}"),
            (["--sign"], 2, "--sign takes one PATH?QUERY"),
            (["--sign", "gif?text=a"], 2, "--sign takes one PATH?QUERY"),
            (["--sign", "/gif?text=a"], 2, "no signing key"),
            (["--sign", "--config", bad_config, "/gif?text=a"], 2, "bad value for [server] queue"),
        ]
        environment = {k: v for k, v in os.environ.items() if k != "QUILLON_SERVE_KEYS"}
        for arguments, status, message in cases:
            result = subprocess.run([QUILLON, *arguments], capture_output=True, timeout=HANG_LIMIT, env=environment)
            assert result.returncode == status, arguments
            assert message in result.stderr.decode(), (arguments, result.stderr)
        assert "--serve" in subprocess.run([QUILLON, "--help"], capture_output=True, timeout=HANG_LIMIT).stdout.decode()
    finally:
        taken.stop()
