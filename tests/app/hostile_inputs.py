"""Small inputs that once took the machine: each is a few bytes of options or a small file that
claims a huge picture, or text that makes the shaper or the animation work without end. The
table test (hostile_inputs_test.py) and the benchmark (bench/hostile_inputs.py) run the same
table, each case in a child of its own whose peak memory and CPU time come from wait4.

The files are made here, in the caller's folder, from a few lines each: nothing large is kept
in the source tree."""

import io
import json
import os
import struct
import subprocess
import sys
import threading
import zlib

MB = 1024 * 1024


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_file(width, height, depth, colour_type, idat):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", idat) + png_chunk(b"IEND", b"")


def zeros_compressed(total):
    """zlib data of total bytes of zeros (filter byte 0 and black pixels), made a row at a time."""
    packer = zlib.compressobj(9)
    parts = []
    chunk = bytes(min(total, 1 << 20))
    left = total
    while left > 0:
        n = min(left, len(chunk))
        parts.append(packer.compress(chunk[:n]))
        left -= n
    parts.append(packer.flush())
    return b"".join(parts)


def wide_png_truncated():
    """64,000,000 x 1, 16-bit RGBA, whose data stops after a few bytes: 68 bytes in all."""
    return png_file(64_000_000, 1, 16, 6, zlib.compress(bytes(16))[:6])


def wide_png():
    """A valid 64,000,000 x 1 16-bit RGBA picture, black: about half a megabyte."""
    return png_file(64_000_000, 1, 16, 6, zeros_compressed(1 + 64_000_000 * 8))


def tall_png():
    """A valid 1 x 64,000,000 8-bit grey picture: every row a filter byte and one pixel."""
    return png_file(1, 64_000_000, 8, 0, zeros_compressed(64_000_000 * 2))


def wide_rle_bmp():
    """A run-length (RLE8) BMP of 64,000,000 x 1 whose few codes paint one row."""
    codes = b"\xff\x01" * 400 + b"\x00\x01"
    palette = b"\x00\x00\xff\x00" + b"\xff\xff\xff\x00"
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, 64_000_000, 1, 1, 8, 1, len(codes), 2835, 2835, 2, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(codes), 0, 0, offset) + info + palette + codes


def progressive_jpeg_repeating_scan(repeats):
    """A progressive JPEG of one colour whose last scan comes again repeats times: libjpeg
    decodes each over the whole picture."""
    from PIL import Image  # Debian's python3-pil

    picture = Image.new("RGB", (2048, 2048), (200, 30, 40))
    out = io.BytesIO()
    picture.save(out, "JPEG", progressive=True, quality=90)
    data = out.getvalue()
    last_scan = data.rfind(b"\xff\xda")
    end = data.rfind(b"\xff\xd9")
    return data[:end] + data[last_scan:end] * repeats + b"\xff\xd9"


def gif_of_many_frames(frames, side):
    """A GIF of frames frames of side x side pixels, each with data for only a pixel (the
    reader fills the rest): about 22 bytes a frame."""
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", side, side, 0x80, 0, 0) + b"\x00\x00\x00\xff\xff\xff")
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for _ in range(frames):
        out += b"\x21\xf9\x04\x04\x01\x00\x00\x00"  # keep the frame, 10 ms
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, side, side, 0)
        out += b"\x02\x02\x44\x01\x00"  # clear, index 0, end
    out += b"\x3b"
    return bytes(out)


def small_grey_png():
    """A 64 x 64 black picture, to lay under a large animation."""
    return png_file(64, 64, 8, 0, zeros_compressed(65 * 64))


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def write_text(folder, name, text):
    return write(folder, name, text.encode("utf-8"))


class Case:
    """One hostile input: the command (made once its files exist), the exit codes it may end
    with, and the most memory (MB) and CPU time (s) it may take. today says whether the bound
    holds on this code as it stands: a case that does not yet is measured by the benchmark but
    not by the test."""

    def __init__(self, name, make, exits, max_mb, max_seconds, today=True):
        self.name, self.make, self.exits = name, make, exits
        self.max_mb, self.max_seconds, self.today = max_mb, max_seconds, today


def quillon_case(name, options, exits, max_mb, max_seconds, today=True):
    def make(folder, programs):
        args = [a(folder) if callable(a) else a for a in options]
        return [programs["quillon"]] + args + ["outp=" + os.path.join(folder, name + ".gif")]

    return Case(name, make, exits, max_mb, max_seconds, today)


def picture(maker, suffix):
    return lambda folder: "bimg=" + write(folder, maker.__name__ + suffix, maker())


def text_file(text):
    return lambda folder: "file=" + write_text(folder, "text.txt", text)


def gifdump_case(name, frames, extra, exits, max_mb, max_seconds):
    def make(folder, programs):
        path = write(folder, "frames.gif", gif_of_many_frames(frames, 1000))
        out = [] if not extra else [os.path.join(folder, "out.png"), "--frame", str(frames - 1)]
        return [programs["gifdump"]] + extra + [path] + out

    return Case(name, make, exits, max_mb, max_seconds)


ZERO_WIDTH = "\u200b"

# Exit codes: 0 written, 1 refused (a platform error), 2 an option error.
CASES = [
    quillon_case("png-wide-16bit-truncated", ["text=x", picture(wide_png_truncated, ".png")], (1,), 64, 1),
    quillon_case("png-wide-valid", ["text=x", picture(wide_png, ".png")], (1,), 64, 1),
    quillon_case("png-tall-valid", ["text=x", picture(tall_png, ".png")], (1,), 64, 1),
    quillon_case("bmp-rle-wide", ["text=x", picture(wide_rle_bmp, ".bmp")], (1,), 64, 1),
    quillon_case("jpeg-repeated-scans", ["text=x", lambda f: "bimg=" + write(f, "scans.jpg", progressive_jpeg_repeating_scan(20000))],
                 (1,), 128, 5),
    quillon_case("type-zero-width-15k", ["anim=type", text_file("a" + ZERO_WIDTH * 5000)], (0,), 200, 5),
    quillon_case("type-zero-width-30k", ["anim=type", text_file("a" + ZERO_WIDTH * 10000)], (0,), 200, 5),
    quillon_case("combining-marks-100k", [text_file("a" + "\u0301" * 100_000)], (0,), 200, 5),
    quillon_case("type-1000-letters", ["anim=type", "text=" + "m" * 1000], (1,), 200, 5),
    # A thousand megapixels in all are over the pixel limit; a hundred are composed in the memory
    # of one screen.
    gifdump_case("gifdump-1000-frames", 1000, [], (1,), 64, 5),
    gifdump_case("gifdump-png-frame-999", 1000, ["--png"], (1,), 64, 5),
    gifdump_case("gifdump-png-frame-99", 100, ["--png"], (0,), 64, 5),
    # The large images: within the default limits, memory is bounded; a still image is reduced a
    # row at a time, so the largest one the limit allows takes about a second. So is an
    # animation's time: each frame's picture is sampled once a row and a column, and its colours
    # are looked up once a run, so that this scroll of 52 frames of 2637 x 479 takes about three
    # seconds.
    quillon_case("border-128-megapixels", ["bord=5647", "text=x"], (0,), 640, 5),
    quillon_case("scroll-picture-bevel", ["anim=scroll", "size=310", "butn=true", "text=Hello, world, hi",
                                          picture(small_grey_png, ".png")],
                 (0, 1), 640, 5),
]


def command_of(case, folder, programs):
    """Makes the case's files in a process of its own and returns its command. A child's peak
    memory as wait4 gives it counts the memory of the process it was forked from: the process
    that measures stays small (about 10 MB) by never holding a fixture."""
    made = subprocess.run([sys.executable, __file__, case.name, folder, json.dumps(programs)], check=True,
                          stdout=subprocess.PIPE)
    return json.loads(made.stdout)


def measure(command, folder, timeout=None):
    """Runs the command in folder; returns (exit code, peak memory in MB, CPU seconds, stderr).
    A run still going after timeout seconds of wall time is killed: its exit code is then
    "timeout"."""
    with open(os.path.join(folder, "stderr.txt"), "w+b") as err:
        child = subprocess.Popen(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        timer = threading.Timer(timeout, child.kill) if timeout else None
        if timer:
            timer.start()
        _, status, usage = os.wait4(child.pid, 0)
        killed = timer is not None and not timer.is_alive() and timer.finished.is_set()
        if timer:
            timer.cancel()
        err.seek(0)
        message = err.read().decode("utf-8", "replace")
    code = "timeout" if killed else os.waitstatus_to_exitcode(status)
    return code, usage.ru_maxrss / 1024, usage.ru_utime + usage.ru_stime, message


if __name__ == "__main__":
    # hostile_inputs.py CASE FOLDER PROGRAMS-JSON: makes the case's files, prints its command.
    chosen = next(c for c in CASES if c.name == sys.argv[1])
    print(json.dumps(chosen.make(sys.argv[2], json.loads(sys.argv[3]))))
