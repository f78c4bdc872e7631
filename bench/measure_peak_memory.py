#!/usr/bin/python3
"""Peak memory of quillon runs that a small input could make huge, each measured on its own
child process. The child is started through /usr/bin/time -f %M, which forks it from its own
small process: the peak that wait4 reports for a child forked from this script would include
this script's pages from before the exec (about 12 MB, more than a small case needs).

  usage: bench/measure_peak_memory.py [path/to/quillon] [batch lines]

Cases:
  refused     the 518-byte command (size 1000, four lines of 50 letters) under the default
              output pixel limit: it must be refused at once, before any bitmap exists
  100mp       a text of about 100 megapixels with the limit raised; the budget is 5 bytes per
              output pixel plus 40 MB
  png bomb    a small 8000 x 8000 PNG behind a button of about 300 x 60; budget 60 MB
  jpeg bomb   the same as a JPEG
  ipng bomb   the same as an interlaced PNG
  bmp bomb    the same as a 24-bit BMP (192 MB on disk: a large file, not a small one)
  rle bomb    the same as an 8-bit run-length encoded BMP
  batch       a batch of many lines from a pipe (default 1,000,000); its peak must not grow with
              the number of lines, so a tenth of the lines is run first for comparison

The pictures are made with ImageMagick (/usr/bin/convert). Prints one line per case: peak
resident memory, budget, wall time, exit code and the first line of stderr.
"""

import os
import re
import subprocess
import sys
import tempfile
import threading
import time

MB = 1000 * 1000


def run(command, env=None, feed=None):
    """Runs the command; returns (peak bytes, seconds, exit code, stderr). feed, when given, is an
    iterable of byte strings written to the child's standard input from a thread."""
    start = time.monotonic()
    peak_file = tempfile.NamedTemporaryFile(prefix="quillon-peak-", mode="r")
    child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file.name] + command, env=env,
                             stdin=subprocess.PIPE if feed is not None else subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if feed is not None:
        def write():
            try:
                for chunk in feed:
                    child.stdin.write(chunk)
                child.stdin.close()
            except BrokenPipeError:
                pass
        writer = threading.Thread(target=write, daemon=True)
        writer.start()
    # stderr is read in a thread so that a chatty child never blocks on a full pipe.
    errors = []
    reader = threading.Thread(target=lambda: errors.append(child.stderr.read()), daemon=True)
    reader.start()
    child.wait()
    reader.join()
    seconds = time.monotonic() - start
    # time writes "Command exited with non-zero status N" before the figure when the child fails.
    peak_kib = int(peak_file.read().split()[-1])
    peak_file.close()
    return peak_kib * 1024, seconds, child.returncode, errors[0].decode(errors="replace") if errors else ""


def gif_size(path):
    with open(path, "rb") as f:
        header = f.read(10)
    return int.from_bytes(header[6:8], "little"), int.from_bytes(header[8:10], "little")


def report(name, peak, seconds, code, stderr, budget=None, extra=""):
    first = stderr.strip().splitlines()[0] if stderr.strip() else ""
    verdict = ""
    if budget is not None:
        verdict = " budget %.1f MB %s" % (budget / MB, "ok" if peak <= budget else "OVER")
    print("%-10s peak %8.1f MB%s  %6.2f s  exit %d  %s%s" % (name, peak / MB, verdict, seconds, code, extra, first))
    sys.stdout.flush()


def four_lines(letters):
    return "\r\n".join(letters * 50 for letters in letters)


def main():
    quillon = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/quillon")
    batch_lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    work = tempfile.mkdtemp(prefix="quillon-memory-")
    env = dict(os.environ)
    env.pop("QUILLON_MAX_PIXELS", None)

    # Warm the font match cache so that no case pays for a first font lookup.
    subprocess.run([quillon, "text=warm", "outp=%s/warm.gif" % work], env=env, stderr=subprocess.DEVNULL)

    text = four_lines("ABCD")
    out = "%s/refused.gif" % work
    command = [quillon, "size=1000", "text=" + text, "outp=" + out]
    print("refused: %d bytes of options" % sum(len(a) + 1 for a in command[1:]))
    report("refused", *run(command, env))

    raised = dict(env, QUILLON_MAX_PIXELS="1000000000")
    out = "%s/big.gif" % work
    peak, seconds, code, stderr = run([quillon, "size=620", "text=" + text, "outp=" + out], raised)
    if code == 0:
        width, height = gif_size(out)
        pixels = width * height
        report("100mp", peak, seconds, code, stderr, 5 * pixels + 40 * MB,
               "%d x %d = %.1f Mpx (%.2f B/px)  " % (width, height, pixels / 1e6, peak / pixels))
    else:
        report("100mp", peak, seconds, code, stderr)
    os.path.exists(out) and os.remove(out)

    # A gradient keeps the file small while every row differs. A run-length BMP needs a colour
    # table: a small picture of 200 colours is sampled up.
    gradient = ["-size", "8000x8000", "gradient:navy-orange"]
    few_colours = ["-size", "80x80", "gradient:navy-orange", "+dither", "-colors", "200", "-sample", "8000x8000"]
    for kind, options, suffix in (("png", gradient + ["-depth", "8"], "png"), ("jpg", gradient + ["-quality", "85"], "jpg"),
                                  ("ipng", gradient + ["-depth", "8", "-interlace", "PNG"], "png"),
                                  ("bmp", gradient + ["-depth", "8", "-type", "TrueColor"], "bmp"),
                                  ("rle", few_colours + ["-compress", "RLE"], "bmp")):
        picture = "%s/bomb.%s" % (work, suffix)
        subprocess.run(["/usr/bin/convert"] + options + [picture], check=True)
        size_kb = os.path.getsize(picture) / 1000
        out = "%s/bomb.gif" % work
        peak, seconds, code, stderr = run([quillon, "text=Continue to the next page now", "size=16", "bord=18",
                                           "butn=true", "bimg=" + picture, "outp=" + out], env)
        button = "%d x %d button" % gif_size(out) if code == 0 else ""
        report("%s bomb" % kind, peak, seconds, code, stderr, budget=60 * MB,
               extra="(%.0f KB picture, %s)  " % (size_kb, button))
        os.remove(picture)

    line = b"text='Line' bord='0' outp='/dev/null'\n"
    for count in (batch_lines // 10, batch_lines):
        peak, seconds, code, stderr = run([quillon, "--batch", "-"], env, feed=(line for _ in range(count)))
        report("batch", peak, seconds, code, stderr, extra="%d lines  " % count)

    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)


if __name__ == "__main__":
    main()
