"""The service against real clients on a loopback port: curl, http.client with keep-alive and raw
sockets for what no well-behaved client sends."""

import hashlib
import hmac
import http.client
import io
import os
import re
import signal
import socket
import subprocess
import tempfile
import threading
import urllib.parse

import pytest
from PIL import Image

from serve_harness import HANG_LIMIT, Server, command_gif, read_response

KEY = "000102030405060708090a0b0c0d0e0f"
OLD_KEY = "f0e1d2c3b4a5968778695a4b3c2d1e0f"
CONFIG = f"""[server]
keys = {KEY},{OLD_KEY}
workers = 2
read_timeout = 5
[limits]
text_bytes = 200
query_bytes = 2048
header_bytes = 8192
[preset badge]
options = back=navy&colr=white&size=14
allow = text
public = true
"""
IMMUTABLE = "public, max-age=31536000, immutable"


def query_of(options):
    return urllib.parse.urlencode([tuple(o.split("=", 1)) for o in options], quote_via=urllib.parse.quote)


def python_signature(key_hex, path, canonical_query, salt=""):
    return hmac.new(bytes.fromhex(key_hex), (salt + path + "?" + canonical_query).encode(), hashlib.sha256).hexdigest()


@pytest.fixture(scope="module")
def folder():
    with tempfile.TemporaryDirectory(prefix="quillon-serve-") as path:
        yield path


@pytest.fixture(scope="module")
def server(folder):
    running = Server(folder, CONFIG)
    yield running
    running.stop()
    assert running.process.returncode == 0


def curl(*args):
    return subprocess.run(["curl", "--silent", "--show-error", *args], capture_output=True, timeout=HANG_LIMIT)


def test_sign_prints_the_hmac_of_the_canonical_query(server):
    signed = server.sign("/gif?text=Hello+World&colr=red")
    expected = python_signature(KEY, "/gif", "text=Hello%20World&colr=red")
    assert signed == f"/gif?text=Hello%20World&colr=red&sig={expected}"


def test_curl_gets_the_command_lines_image_and_revalidates(server, folder):
    options = ["text=Hello curl", "colr=red", "back=white", "size=18", "butn=true"]
    url = f"http://127.0.0.1:{server.port}" + server.sign("/gif?" + query_of(options))
    body = curl("--fail", url)
    assert body.returncode == 0, body.stderr
    assert body.stdout == command_gif(folder, options)

    head = curl("--fail", "-I", url)
    headers = head.stdout.decode()
    assert re.search(r"(?i)^content-type: image/gif\r$", headers, re.M)
    assert re.search(rf"(?i)^cache-control: {re.escape(IMMUTABLE)}\r$", headers, re.M)
    assert re.search(rf"(?i)^content-length: {len(body.stdout)}\r$", headers, re.M)
    tag = re.search(r'(?i)^etag: ("[0-9a-f]{32}")\r$', headers, re.M).group(1)

    revalidated = curl("-D", "-", "-o", "/dev/null", "-H", f"If-None-Match: {tag}", url).stdout.decode()
    assert revalidated.startswith("HTTP/1.1 304 ")
    assert re.search(rf"(?i)^etag: {tag}\r$", revalidated, re.M)
    assert re.search(rf"(?i)^cache-control: {re.escape(IMMUTABLE)}\r$", revalidated, re.M)
    assert not re.search(r"(?i)^content-(length|type):", revalidated, re.M)
    other = curl("-o", "/dev/null", "-w", "%{http_code}", "-H", 'If-None-Match: "0000"', url)
    assert other.stdout == b"200"
    # The same request spelt another way keeps its signature (which covers the canonical query)
    # and its tag; another request has another tag.
    respelt = url.replace("Hello%20curl", "Hello+curl").replace("colr=red", "colr=%72ed")
    assert respelt != url
    assert re.search(rf"(?i)^etag: {tag}\r$", curl("--fail", "-I", respelt).stdout.decode(), re.M)
    changed = f"http://127.0.0.1:{server.port}" + server.sign("/gif?" + query_of(options[:-1]))
    assert tag not in curl("-I", changed).stdout.decode()

    unsigned = curl("--fail", f"http://127.0.0.1:{server.port}/gif?" + query_of(options))
    assert unsigned.returncode == 22  # curl's exit for an HTTP error


def test_keep_alive_with_http_client_serves_many_images_on_one_connection(server, folder):
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    sockets = set()
    texts = ["one", "two two", "three three three", "four", "five"]
    for text in texts:
        connection.request("GET", server.sign("/gif?" + query_of([f"text={text}", "size=20"])))
        response = connection.getresponse()
        body = response.read()
        assert response.status == 200
        sockets.add(id(connection.sock))
        assert body == command_gif(folder, [f"text={text}", "size=20"])
        assert Image.open(io.BytesIO(body)).format == "GIF"
    connection.request("GET", "/p/badge?text=public")
    response = connection.getresponse()
    assert response.status == 200
    assert response.read() == command_gif(folder, ["back=navy", "colr=white", "size=14", "text=public"])
    sockets.add(id(connection.sock))
    assert len(sockets) == 1  # one connection for all
    connection.close()


def test_an_option_error_answers_400_with_the_error_image(server, folder):
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    connection.request("GET", server.sign("/gif?text=Hi&colr=blurple"))
    response = connection.getresponse()
    body = response.read()
    assert response.status == 400
    assert response.getheader("Content-Type") == "image/gif"
    assert response.getheader("Cache-Control") == "public, max-age=60"
    assert response.getheader("ETag") is None
    # The command line makes the same error image (and says so with its exit code).
    output = os.path.join(folder, "error.gif")
    subprocess.run([os.environ.get("QUILLON", "quillon"), "text=Hi", "colr=blurple", f"outp={output}"],
                   capture_output=True, timeout=HANG_LIMIT)
    with open(output, "rb") as gif:
        assert body == gif.read()


def test_an_image_with_warnings_is_cached_for_an_hour(server):
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    # A character of a private use plane that no installed font has: drawn as a box.
    connection.request("GET", server.sign("/gif?text=A%F3%B0%80%81"))
    response = connection.getresponse()
    response.read()
    assert response.status == 200
    assert response.getheader("Cache-Control") == "public, max-age=3600"
    assert response.getheader("X-Quillon-Warning") == "No installed font can draw these characters, drawn as boxes - U+F0001"
    assert response.getheader("ETag")
    connection.close()


def test_a_changed_background_picture_changes_the_tag(folder):
    pictures = os.path.join(folder, "pictures")
    os.makedirs(pictures, exist_ok=True)
    Image.new("RGB", (40, 20), (200, 30, 30)).save(os.path.join(pictures, "logo.png"))
    with_pictures = Server(folder, CONFIG.replace("[limits]", f"pictures = {pictures}\n[limits]"))
    try:
        url = with_pictures.sign("/gif?text=On+a+picture&bimg=logo")

        def tag_and_body():
            connection = http.client.HTTPConnection("127.0.0.1", with_pictures.port, timeout=HANG_LIMIT)
            connection.request("GET", url)
            response = connection.getresponse()
            body = response.read()
            connection.close()
            assert response.status == 200
            return response.getheader("ETag"), body

        first = tag_and_body()
        assert tag_and_body() == first
        Image.new("RGB", (40, 21), (30, 30, 200)).save(os.path.join(pictures, "logo.png"))
        second = tag_and_body()
        assert second[1] != first[1]
        assert second[0] != first[0]
    finally:
        with_pictures.stop()


def peak_memory_kib(process):
    with open(f"/proc/{process.pid}/status") as status:
        return int(re.search(r"^VmHWM:\s+(\d+) kB", status.read(), re.M).group(1))


def raw(server, data, send_all=True):
    """Sends the bytes on a connection of its own and reads the one response."""
    connection = server.connect()
    with connection:
        if send_all:
            connection.sendall(data)
            return read_response(connection)
        # A client that sends more than the server reads: the answer comes while it still sends.
        sender = threading.Thread(target=lambda: _send_ignoring_close(connection, data), daemon=True)
        sender.start()
        answer = read_response(connection)
        sender.join(HANG_LIMIT)
        return answer


def _send_ignoring_close(connection, data):
    try:
        connection.sendall(data)
    except OSError:
        pass


def get(target, extra=b""):
    return b"GET " + target.encode() + b" HTTP/1.1\r\nHost: x\r\n" + extra + b"\r\n"


def bad_cases(server):
    signed_a = server.sign("/gif?text=A")
    sig = signed_a.split("&sig=")[1]
    return [
        ("unsigned", get("/gif?text=Hi"), 403),
        ("wrong signature", get("/gif?text=Hi&sig=" + "0" * 64), 403),
        ("signature of another query", get("/gif?text=B&sig=" + sig), 403),
        ("signature by an unknown key", get("/gif?text=A&sig=" + python_signature("11" * 16, "/gif", "text=A")), 403),
        ("file=", get(server.sign("/gif?text=Hi&file=%2Fetc%2Fpasswd")), 400),
        ("outp=", get(server.sign("/gif?text=Hi&outp=%2Ftmp%2Fx.gif")), 400),
        ("bimg=../x", get(server.sign("/gif?text=Hi&bimg=..%2Fx")), 400),
        ("invalid UTF-8", get("/gif?text=%C3%28&sig=" + "0" * 64), 400),
        ("bad percent-encoding", get("/gif?text=%zz&sig=" + "0" * 64), 400),
        ("size over the pixel limit", get(server.sign("/gif?text=Hi&size=3000")), 400),
        ("100 frames of a huge scroll", get(server.sign("/gif?text=" + "W" * 40 + "&size=150&anim=scroll")), 400),
        ("text over its limit", get(server.sign("/gif?text=" + "x" * 201)), 400),
        ("query over its limit", get("/gif?text=" + "x" * 3000), 414),
        ("10 MB query", b"GET /gif?text=" + b"x" * (10 << 20) + b" HTTP/1.1\r\n\r\n", 414),
        ("10,000 headers", b"GET /healthz HTTP/1.1\r\n" + b"".join(b"X-H%d: v\r\n" % i for i in range(10000)) + b"\r\n", 431),
        ("HTTP/0.9", b"GET /healthz\r\n\r\n", 400),
        ("garbage", bytes(range(256)) * 4 + b"\r\n\r\n", 400),
        ("HTTP/2 preface", b"PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", 400),
        ("chunked body", b"GET /healthz HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 400),
        ("length and chunked", b"GET /healthz HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400),
        ("unknown coding", b"GET /healthz HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 400),
        ("obfuscated chunked", b"GET /healthz HTTP/1.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: x\r\n\r\n", 400),
        ("two lengths", b"GET /healthz HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400),
        ("a body", b"GET /healthz HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody", 400),
        ("POST", b"POST /gif HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405),
        ("another path", get("/etc/passwd"), 404),
        ("dot segments", get("/p/../gif?text=Hi"), 404),
        ("unknown preset", get("/p/nope?text=Hi"), 404),
        ("preset key not allowed", get("/p/badge?text=Hi&colr=red"), 400),
    ]


def test_bad_requests_each_get_their_status_and_the_server_stays_up(server):
    seen = {}
    huge = ("10 MB query", "10,000 headers")
    # The two huge ones last, to see what they cost apart from the images the others make.
    cases = sorted(bad_cases(server), key=lambda case: case[0] in huge)
    before = None
    for name, data, _ in cases:
        if name in huge and before is None:
            before = peak_memory_kib(server.process)
        status, headers, body = raw(server, data, send_all=len(data) < (1 << 20))
        seen[name] = status
        if status >= 400:
            assert headers.get("cache-control") in ("no-store", "public, max-age=60"), name
    assert seen == {name: status for name, _, status in bad_cases(server)}
    assert raw(server, get("/healthz"))[0] == 200
    assert server.process.poll() is None
    # Neither the 10 MB query nor the 10,000 headers was held: the peak grew by far less.
    assert peak_memory_kib(server.process) - before < 2 * 1024
    # The log names each refusal, and never a signature.
    assert not any("sig=" in line for line in server.log())


def test_a_silent_client_is_cut_off(folder):
    quick = Server(folder, CONFIG.replace("read_timeout = 5", "read_timeout = 0.2"))
    try:
        silent = quick.connect()
        assert silent.recv(1) == b""  # closed by the server, not by the client
        slow = quick.connect()
        slow.sendall(b"GET /healthz HTTP/1.1\r\n")  # and never the rest
        assert slow.recv(1) == b""
        assert raw(quick, get("/healthz"))[0] == 200
    finally:
        quick.stop()
    assert quick.process.returncode == 0


def test_metrics_count_what_was_answered(server):
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    connection.request("GET", "/metrics")
    before = connection.getresponse().read().decode()
    connection.request("GET", "/gif?text=unsigned")
    connection.getresponse().read()
    connection.request("GET", "/metrics")
    response = connection.getresponse()
    after = response.read().decode()
    assert response.getheader("Content-Type").startswith("text/plain; version=0.0.4")

    def value(text, name):
        found = re.search(r"^" + re.escape(name) + r" (\S+)$", text, re.M)
        return float(found.group(1)) if found else 0.0

    assert value(after, 'quillon_refusals_total{reason="unsigned"}') == value(before, 'quillon_refusals_total{reason="unsigned"}') + 1
    assert value(after, 'quillon_requests_total{status="403"}') == value(before, 'quillon_requests_total{status="403"}') + 1
    assert value(after, "quillon_connections") >= 1
    assert value(after, 'quillon_render_seconds_bucket{le="+Inf"}') == value(after, "quillon_render_seconds_count")
    for name in ("quillon_queue_length", "quillon_jobs_in_flight", "quillon_sent_bytes_total"):
        assert re.search(r"^" + name + r" \d", after, re.M), name
    connection.close()
