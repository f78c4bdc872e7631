"""The countdown served for e-mail: drawn when the request is rendered, cached a minute at most,
without an entity tag; checked against the command line's image of the same moment."""

import http.client
import io
import math
import os
import re
import subprocess
import tempfile
import time
from datetime import datetime, timezone

import pytest
from PIL import Image

from serve_harness import HANG_LIMIT, QUILLON, Server

KEY = "000102030405060708090a0b0c0d0e0f"
FRAME_PIXELS = 10_000_000
CONFIG = f"""[server]
keys = {KEY}
workers = 2
# Sixty frames take seconds in a sanitizer build on a loaded machine: the deadline is not what
# these tests are about.
render_timeout = 300
[limits]
frame_pixels = {FRAME_PIXELS}
"""


def iso(seconds):
    return datetime.fromtimestamp(seconds, timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


@pytest.fixture(scope="module")
def folder():
    with tempfile.TemporaryDirectory(prefix="quillon-countdown-") as path:
        yield path


@pytest.fixture(scope="module")
def server(folder):
    running = Server(folder, CONFIG)
    yield running
    running.stop()


def fetch(server, target, headers=None):
    """(status, headers, body, first second, last second) of a signed GET, the seconds of the
    clock before it was sent and after it was answered."""
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    signed = server.sign(target)
    first = math.floor(time.time())
    connection.request("GET", signed, headers=headers or {})
    response = connection.getresponse()
    body = response.read()
    last = math.floor(time.time())
    connection.close()
    return response.status, {k.lower(): v for k, v in response.getheaders()}, body, first, last


def frames_of(gif):
    """Each frame as RGBA pixels, and each frame's delay in milliseconds, read by Pillow."""
    image = Image.open(io.BytesIO(gif))
    frames, delays = [], []
    for index in range(image.n_frames):
        image.seek(index)
        frames.append(image.convert("RGBA").tobytes())
        delays.append(image.info.get("duration"))
    return image.size, frames, delays


# The seconds the command's own run may take.
MARGIN = 5


def command_countdown_from(folder, options, until, moment):
    """The command line's countdown with a frame that looks as the service's frame 1 should at
    moment (Unix seconds). The command has no clock of its own to set, so its deadline is moved on
    by the distance from its own second to moment, and by MARGIN seconds more: whichever second of
    its run it draws at, one of its frames MARGIN - (seconds the run took) .. MARGIN shows moment.
    Returns the size, the frames and those frames' indices."""
    output = os.path.join(folder, "expected.gif")
    second = math.floor(time.time())
    subprocess.run([QUILLON, *options, f"untl={iso(until - moment + second + MARGIN)}", f"outp={output}"],
                   check=True, capture_output=True, timeout=HANG_LIMIT)
    took = math.floor(time.time()) - second
    assert took <= MARGIN, f"the command took {took} s, more than the {MARGIN} s allowed for"
    with open(output, "rb") as gif:
        size, frames, _ = frames_of(gif.read())
    return size, frames, range(MARGIN - took, MARGIN + 1)


def test_a_countdown_is_cached_briefly_without_a_tag_and_counts_each_second(server):
    target = "/gif?anim=countdown&untl=2099-01-01T00:00:00Z&size=20"
    status, headers, body, _, _ = fetch(server, target)
    assert status == 200
    assert headers["content-type"] == "image/gif"
    assert headers["cache-control"] == "public, max-age=60"
    assert "etag" not in headers
    _, frames, delays = frames_of(body)
    assert len(frames) == 60
    assert delays == [1000] * 60
    assert len(set(frames)) == 60  # every second shows another time

    # Nothing to revalidate: a tag the client holds gets the image again, never 304.
    status, headers, again, _, _ = fetch(server, target, {"If-None-Match": "*"})
    assert status == 200 and "etag" not in headers and len(again) > 0

    # A deadline under a minute away: no cache keeps the count past it.
    until = math.floor(time.time()) + 30
    status, headers, _, first, last = fetch(server, f"/gif?anim=countdown&untl={iso(until)}&cfmt=seconds&cfrm=5")
    assert status == 200
    age = int(re.fullmatch(r"public, max-age=(\d+)", headers["cache-control"]).group(1))
    assert until - last <= age <= until - first


def test_frame_one_shows_the_time_left_when_the_request_was_rendered(server, folder):
    options = ["anim=countdown", "cfmt=hours:minutes:seconds", "size=24", "colr=white", "back=navy"]
    until = math.floor(time.time()) + 5 * 3600 + 1234
    query = "&".join(o.replace(":", "%3A") for o in options)
    status, _, body, first, last = fetch(server, f"/gif?{query}&untl={iso(until)}")
    assert status == 200
    size, frames, _ = frames_of(body)
    assert len(frames) == 60
    # The request may straddle a second: frame 1 is the command's image of one of them.
    matches = []
    for moment in range(first, last + 1):
        expected_size, expected, candidates = command_countdown_from(folder, options, until, moment)
        for index in candidates:
            if expected_size == size and expected[index] == frames[0]:
                matches.append(moment)
                assert expected[index:] == frames[:len(expected) - index]  # and so is every later second
                break
    assert matches, f"frame 1 shows none of the seconds {first}..{last}"


def test_an_expired_deadline_gives_the_expired_text_alone(server, folder):
    options = ["anim=countdown", "untl=2020-01-01T00:00:00Z", "cend=Sale over", "colr=red"]
    status, headers, body, _, _ = fetch(server, "/gif?" + "&".join(o.replace(":", "%3A").replace(" ", "%20")
                                                                   for o in options))
    assert status == 200
    assert headers["cache-control"] == "public, max-age=60"
    assert "etag" not in headers
    output = os.path.join(folder, "expired.gif")
    subprocess.run([QUILLON, *options, f"outp={output}"], check=True, capture_output=True, timeout=HANG_LIMIT)
    with open(output, "rb") as gif:
        assert body == gif.read()
    assert Image.open(io.BytesIO(body)).n_frames == 1


def test_the_frames_times_area_limit_holds_for_a_countdown(server):
    target = "/gif?anim=countdown&untl=2099-01-01T00:00:00Z&size=60"
    status, _, body, _, _ = fetch(server, target)
    assert status == 200
    (width, height), frames, _ = frames_of(body)
    assert len(frames) * width * height <= FRAME_PIXELS < 600 * width * height
    status, headers, _, _, _ = fetch(server, target + "&cfrm=600")
    assert status == 400
    reason = headers["x-quillon-refusal"]
    assert reason.startswith("the image cannot be made: Animation of 600 frames of "), reason
    assert f"over the output pixel limit of {FRAME_PIXELS} pixels" in reason


def test_the_documented_e_mail_url_is_what_sign_prints_and_is_served(server):
    docs = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "serve.md")
    with open(docs, encoding="utf-8") as page:
        text = page.read()
    command = re.search(r"QUILLON_SERVE_KEYS=([0-9a-f]+) quillon --sign '([^']+)'", text)
    printed = re.search(r"\n(/gif\?anim=countdown\S*&sig=[0-9a-f]{64})\n", text).group(1)
    assert command.group(1) == KEY
    signed = subprocess.run([QUILLON, "--sign", command.group(2)], env=dict(os.environ, QUILLON_SERVE_KEYS=KEY),
                            capture_output=True, check=True, timeout=HANG_LIMIT).stdout.decode().strip()
    assert signed == printed
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=HANG_LIMIT)
    connection.request("GET", printed)
    response = connection.getresponse()
    body = response.read()
    assert response.status == 200, response.getheader("X-Quillon-Refusal")
    assert response.getheader("Cache-Control").startswith("public, max-age=")
    assert Image.open(io.BytesIO(body)).format == "GIF"
    connection.close()
