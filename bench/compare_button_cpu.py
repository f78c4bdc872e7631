#!/usr/bin/python3
"""CPU time of one button and of a batch of buttons, quillon against ImageMagick's label: and
Pillow, side by side in one run, every process pinned to one CPU.

  usage: bench/compare_button_cpu.py [path/to/quillon] [runs] [cpu]

One button: a process that draws "Hello, Quillon!" in Liberation Sans 16 and writes a GIF:
quillon with a button bevel, /usr/bin/convert label:, and /usr/bin/python3 with Pillow (a text on
a canvas with a bevel, reduced to a palette). Median of runs processes each, taken in turn.

A batch: 1,000 different buttons (each its own text) in one quillon --batch -j 1 against Pillow
drawing the same 1,000 in one process. A batch line's cost is the batch's CPU less that of a
batch of one line, over 999; Pillow's likewise.

CPU is the child's user plus system time (wait4). Prints the load average, the figures, the
ratios and whether each goal is met: a button at least 50 times less CPU than label:, a batch
line at most 0.4 ms and at least 10 times less than Pillow's.
"""

import os
import statistics
import subprocess
import sys
import tempfile

TEXT = "Hello, Quillon!"
BUTTONS = 1000

PILLOW = r'''
import sys
from PIL import Image, ImageDraw, ImageFont
font = ImageFont.truetype(sys.argv[1], 21)
out = sys.argv[2]
labels = sys.argv[3:] or [line.rstrip("\n") for line in sys.stdin]
for i, label in enumerate(labels):
    left, top, right, bottom = font.getbbox(label)
    w, h = right + 20, bottom + 20
    image = Image.new("RGB", (w, h), (224, 224, 255))
    draw = ImageDraw.Draw(image)
    draw.text((10, 10), label, font=font, fill=(0, 0, 128))
    for d in range(10):
        light, dark = (255 - 8 * d,) * 3, (60 + 15 * d,) * 3
        draw.line([(d, d), (w - 1 - d, d)], fill=light)
        draw.line([(d, d), (d, h - 1 - d)], fill=light)
        draw.line([(d, h - 1 - d), (w - 1 - d, h - 1 - d)], fill=dark)
        draw.line([(w - 1 - d, d), (w - 1 - d, h - 1 - d)], fill=dark)
    image.convert("P", palette=Image.ADAPTIVE, colors=256).save(out % i if "%" in out else out)
'''


def cpu_seconds(command, cpu, stdin_text=None):
    """Runs the command pinned to the CPU; returns its user + system seconds."""
    child = subprocess.Popen(["taskset", "-c", str(cpu)] + command, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, stdin=subprocess.PIPE if stdin_text is not None else subprocess.DEVNULL)
    if stdin_text is not None:
        child.stdin.write(stdin_text.encode())
        child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s" % " ".join(command[:3]))
    return usage.ru_utime + usage.ru_stime


def median_ms(commands, runs, cpu):
    """Runs each command runs times, in turn; returns each one's median in milliseconds."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            times[i].append(cpu_seconds(command, cpu) * 1000)
    return [statistics.median(t) for t in times]


def font_file(name):
    return subprocess.run(["fc-match", "-f", "%{file}", name], capture_output=True, text=True, check=True).stdout


def main():
    quillon = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/quillon")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    cpu = int(sys.argv[3]) if len(sys.argv) > 3 else sorted(os.sched_getaffinity(0))[-1]
    work = tempfile.mkdtemp(prefix="quillon-button-cpu-")
    env_cache = os.path.join(work, "cache")
    os.environ["XDG_CACHE_HOME"] = env_cache
    sans = font_file("Liberation Sans")
    pillow = os.path.join(work, "pillow.py")
    with open(pillow, "w") as f:
        f.write(PILLOW)

    print("load average %.2f %.2f %.2f; every process on CPU %d" % (os.getloadavg() + (cpu,)))
    ours = [quillon, "text=" + TEXT, "font=Liberation Sans", "size=16", "colr=navy", "back=$E0E0FF", "butn=true",
            "outp=" + os.path.join(work, "q.gif")]
    label = ["/usr/bin/convert", "-font", sans, "-pointsize", "16", "-fill", "navy", "-background", "#E0E0FF",
             "label:" + TEXT, os.path.join(work, "m.gif")]
    pil = ["/usr/bin/python3", pillow, sans, os.path.join(work, "p.gif"), TEXT]
    cpu_seconds(ours, cpu)  # the font match cache is made once, as on any machine after a first run
    q, m, p = median_ms([ours, label, pil], runs, cpu)
    print("one button (median of %d, CPU ms): quillon %.2f  label: %.2f  Pillow %.2f" % (runs, q, m, p))
    print("  label:/quillon %.1fx (goal 50x: %s)  Pillow/quillon %.1fx" % (m / q, "met" if m / q >= 50 else "NOT met", p / q))

    labels = ["Button %d of the batch" % i for i in range(BUTTONS)]
    batch_all = os.path.join(work, "all.txt")
    batch_one = os.path.join(work, "one.txt")
    with open(batch_all, "w") as f:
        for i, text in enumerate(labels):
            f.write("text='%s' font='Liberation Sans' size='16' colr='navy' back='$E0E0FF' butn='true' outp='%s/b%d.gif'\n"
                    % (text, work, i % 10))
    with open(batch_one, "w") as f:
        f.write("text='%s' font='Liberation Sans' size='16' colr='navy' back='$E0E0FF' butn='true' outp='%s/b.gif'\n"
                % (labels[0], work))
    rounds = max(3, runs // 4)
    q_all, q_one, p_all, p_one = [], [], [], []
    for _ in range(rounds):
        q_all.append(cpu_seconds([quillon, "--batch", batch_all, "-j", "1"], cpu))
        q_one.append(cpu_seconds([quillon, "--batch", batch_one, "-j", "1"], cpu))
        p_all.append(cpu_seconds(["/usr/bin/python3", pillow, sans, os.path.join(work, "p%d.gif")], cpu,
                                 "\n".join(labels) + "\n"))
        p_one.append(cpu_seconds(["/usr/bin/python3", pillow, sans, os.path.join(work, "p.gif"), labels[0]], cpu))
    line = (statistics.median(q_all) - statistics.median(q_one)) / (BUTTONS - 1) * 1000
    pline = (statistics.median(p_all) - statistics.median(p_one)) / (BUTTONS - 1) * 1000
    print("%d buttons in one process (median of %d, CPU ms): quillon --batch %.1f (one line %.1f)  Pillow %.1f (one %.1f)"
          % (BUTTONS, rounds, statistics.median(q_all) * 1000, statistics.median(q_one) * 1000,
             statistics.median(p_all) * 1000, statistics.median(p_one) * 1000))
    print("  a batch line %.3f ms (goal 0.4 ms: %s)  Pillow's %.3f ms: %.1fx (goal 10x: %s)"
          % (line, "met" if line <= 0.4 else "NOT met", pline, pline / line, "met" if pline / line >= 10 else "NOT met"))
    print("load average %.2f %.2f %.2f" % os.getloadavg())
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
