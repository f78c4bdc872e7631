"""Headless Chromium loads a page of 20 images from the service; each image, as the browser
decoded it, has the pixels of the command line's GIF for the same options, decoded by Pillow."""

import base64
import html
import io
import os
import re
import shutil
import subprocess
import tempfile
import urllib.parse

import pytest
from PIL import Image

from serve_harness import HANG_LIMIT, Server, command_gif

CHROMIUM = shutil.which("chromium")

# Twenty looks: colours, faces, styles, bevels, justification, two lines, a transparent one.
LOOKS = [
    ["text=Hello", "colr=red", "back=white"],
    ["text=Navy button", "colr=white", "back=navy", "butn=true", "bbrd=4"],
    ["text=Pressed", "colr=black", "back=silver", "butn=true", "prsd=true"],
    ["text=Bold serif", "font=DejaVu Serif", "size=20", "bold=true"],
    ["text=Italic", "font=Liberation Sans", "ital=true", "colr=maroon", "back=yellow"],
    ["text=Under", "undr=true", "colr=green", "back=white"],
    ["text=Big", "size=36", "colr=$FF8000", "back=$102030"],
    ["text=small", "size=8"],
    ["text=Two\nlines", "just=center", "colr=white", "back=teal"],
    ["text=Right\nside", "just=right", "colr=purple", "back=white"],
    ["text=Wide border", "bord=30", "colr=olive", "back=white"],
    ["text=No border", "bord=0", "colr=aqua", "back=black"],
    ["text=Mono", "font=Liberation Mono", "colr=lime"],
    ["text=Unicode \u00e9\u00e8\u00ea \u20ac", "colr=black", "back=white", "size=16"],
    ["text=\u4e2d\u6587", "size=24", "colr=red", "back=white"],
    ["text=Grey", "colr=$808080", "back=$F0F0F0"],
    ["text=Fuchsia", "colr=fuchsia", "back=$203040", "butn=true"],
    ["text=Sizes 14", "size=14", "bold=true", "ital=true"],
    ["text=Hash #1 & 50% off?", "colr=blue", "back=white"],
    ["text=Last one", "colr=yellow", "back=maroon", "size=18", "butn=true", "bbrd=6"],
]

PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>waiting</title></head><body>
{images}
<pre id="out"></pre>
<script>
const images = [...document.images];
let left = images.length;
const results = new Array(images.length);
function done(i, text) {{
  results[i] = text;
  if (--left === 0) {{
    document.getElementById("out").textContent = results.join("\\n");
    document.title = "done";
  }}
}}
images.forEach((img, i) => {{
  const grab = () => {{
    const canvas = document.createElement("canvas");
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    canvas.getContext("2d").drawImage(img, 0, 0);
    done(i, "IMAGE " + i + " " + canvas.toDataURL("image/png"));
  }};
  if (img.complete && img.naturalWidth) grab();
  else {{ img.onload = grab; img.onerror = () => done(i, "IMAGE " + i + " failed"); }}
}});
</script></body></html>
"""


@pytest.mark.skipif(CHROMIUM is None, reason="chromium is not installed")
def test_chromium_shows_the_command_lines_pixels():
    with tempfile.TemporaryDirectory(prefix="quillon-serve-browser-") as folder:
        server = Server(folder, "", ["--allow-unsigned"])
        try:
            tags = []
            for options in LOOKS:
                query = urllib.parse.urlencode([tuple(o.split("=", 1)) for o in options], quote_via=urllib.parse.quote)
                url = f"http://127.0.0.1:{server.port}/gif?{query}"
                tags.append(f'<img crossorigin="anonymous" src="{html.escape(url)}">')
            page = os.path.join(folder, "page.html")
            with open(page, "w", encoding="utf-8") as out:
                out.write(PAGE.format(images="\n".join(tags)))
            profile = os.path.join(folder, "profile")
            result = subprocess.run(
                [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", f"--user-data-dir={profile}",
                 "--virtual-time-budget=60000", "--dump-dom", "file://" + page],
                capture_output=True, timeout=HANG_LIMIT, env={**os.environ, "HOME": folder})
            dom = result.stdout.decode("utf-8", "replace")
            assert "<title>done</title>" in dom, result.stderr.decode()[-2000:]
            shown = dict(re.findall(r"IMAGE (\d+) data:image/png;base64,([A-Za-z0-9+/=]+)", dom))
            assert len(shown) == len(LOOKS), dom[-2000:]
            for i, options in enumerate(LOOKS):
                # Lines break at CR LF on the command line, at a line feed in a URL.
                command = [o.replace("\n", "\r\n") for o in options]
                expected = Image.open(io.BytesIO(command_gif(folder, command))).convert("RGBA")
                browser = Image.open(io.BytesIO(base64.b64decode(shown[str(i)]))).convert("RGBA")
                assert browser.size == expected.size, options
                assert browser.tobytes() == expected.tobytes(), options
        finally:
            server.stop()
