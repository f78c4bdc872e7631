"""Deployment: the systemd units, socket activation as systemd does it, and three instances
behind nginx answering one URL with the same bytes and tag."""

import http.client
import os
import shutil
import socket
import subprocess
import tempfile

import pytest

from serve_harness import HANG_LIMIT, QUILLON, Server

SOURCE = os.path.dirname(os.path.abspath(__file__))
DIST = os.path.join(SOURCE, "..", "..", "dist")


@pytest.fixture
def folder():
    with tempfile.TemporaryDirectory(prefix="quillon-serve-deploy-") as path:
        yield path


@pytest.mark.skipif(shutil.which("systemd-analyze") is None, reason="systemd-analyze is not installed")
def test_the_systemd_units_verify_clean(folder):
    for name in ("quillon-serve.socket", "quillon-serve.service"):
        with open(os.path.join(DIST, name)) as unit:
            text = unit.read()
        # The program of this build stands in for the installed one, which verify looks for.
        with open(os.path.join(folder, name), "w") as out:
            out.write(text.replace("/usr/bin/quillon", os.path.abspath(QUILLON)))
    result = subprocess.run(["systemd-analyze", "verify", "--man=no", "quillon-serve.socket", "quillon-serve.service"],
                            cwd=folder, capture_output=True, timeout=HANG_LIMIT)
    assert result.returncode == 0 and result.stdout == b"" and result.stderr == b"", result.stderr.decode()
    service = open(os.path.join(DIST, "quillon-serve.service")).read()
    for setting in ("DynamicUser=yes", "ProtectSystem=strict", "ProtectHome=yes", "PrivateTmp=yes",
                    "NoNewPrivileges=yes", "SystemCallFilter=@system-service", "MemoryMax="):
        assert "\n" + setting in service, setting


def test_a_socket_passed_as_systemd_passes_it_is_served(folder):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    port = listener.getsockname()[1]

    def as_fd_3():
        os.dup2(listener.fileno(), 3)

    process = subprocess.Popen(
        ["sh", "-c", 'export LISTEN_PID=$$ LISTEN_FDS=1; exec "$0" --serve --allow-unsigned --listen 127.0.0.1:1', QUILLON],
        preexec_fn=as_fd_3, pass_fds=(3,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    listener.close()
    try:
        # The passed socket replaces the addresses given; port 1 is never opened.
        lines = []
        for raw in process.stderr:
            lines.append(raw.decode())
            if "listening on" in lines[-1]:
                break
        assert lines[-1].strip().endswith(f"listening on 127.0.0.1:{port}"), lines
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=HANG_LIMIT)
        connection.request("GET", "/gif?text=activated")
        assert connection.getresponse().status == 200
        connection.close()
    finally:
        process.terminate()
        assert process.wait(HANG_LIMIT) == 0


def free_port():
    # nginx cannot report a port it picked: it takes one the kernel just handed out.
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.mark.skipif(shutil.which("nginx") is None and not os.path.exists("/usr/sbin/nginx"), reason="nginx is not installed")
def test_three_instances_behind_nginx_give_the_same_bytes_and_tag(folder):
    config = "[server]\nworkers = 1\n[preset hello]\noptions = colr=white&back=teal&butn=true\nallow = text\npublic = true\n"
    instances = []
    for n in range(3):
        own = os.path.join(folder, f"instance{n}")
        os.mkdir(own)
        instances.append(Server(own, config))
    try:
        prefix = os.path.join(folder, "nginx")
        os.mkdir(prefix)
        port = free_port()
        with open(os.path.join(SOURCE, "nginx.conf.in")) as template:
            text = template.read()
        upstreams = "\n".join(f"        server 127.0.0.1:{i.port};" for i in instances)
        text = text.replace("@UPSTREAMS@", upstreams).replace("@PORT@", str(port)).replace("@PREFIX@", prefix)
        conf = os.path.join(prefix, "nginx.conf")
        with open(conf, "w") as out:
            out.write(text)
        # -e: the error log from the start, before the configuration names its own.
        nginx = subprocess.Popen([shutil.which("nginx") or "/usr/sbin/nginx", "-e", os.path.join(prefix, "start.log"),
                                  "-p", prefix, "-c", conf],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            answers = []
            for _ in range(6):
                connection = None
                while connection is None:  # nginx is up once it takes a connection
                    assert nginx.poll() is None, nginx.stderr.read().decode()
                    try:
                        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=HANG_LIMIT)
                        connection.connect()
                    except ConnectionRefusedError:
                        connection = None
                connection.request("GET", "/p/hello?text=Same+everywhere")
                response = connection.getresponse()
                answers.append((response.status, response.getheader("ETag"), response.read()))
                connection.close()
            assert all(a == answers[0] for a in answers)
            assert answers[0][0] == 200 and answers[0][1]
            # Each instance answered some of them.
            for instance in instances:
                assert instance.count_lines(r'"GET /p/hello\?text=Same\+everywhere" 200') >= 1
        finally:
            nginx.terminate()
            nginx.wait(HANG_LIMIT)
    finally:
        for instance in instances:
            instance.stop()
