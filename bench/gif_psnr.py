#!/usr/bin/python3
"""Worst-frame PSNR of one GIF against another, as Pillow composes their frames.

    usage: bench/gif_psnr.py REFERENCE.gif OTHER.gif

Prints the smallest peak signal-to-noise ratio over the frames, in decibels, over red, green and
blue ("inf" when every frame is the same); a pixel transparent in one and not in the other counts
as the largest error. Exits 2 when the frame counts or sizes differ.
"""
import math
import sys

from PIL import Image, ImageSequence


def frames(path):
    with Image.open(path) as image:
        return [frame.convert("RGBA").tobytes() for frame in ImageSequence.Iterator(image)], image.size


def psnr(a, b):
    squares = 0
    pixels = len(a) // 4
    for p in range(0, len(a), 4):
        if a[p + 3] == 0 and b[p + 3] == 0:
            continue
        if (a[p + 3] == 0) != (b[p + 3] == 0):
            squares += 3 * 255 * 255
            continue
        for c in range(3):
            d = a[p + c] - b[p + c]
            squares += d * d
    if squares == 0:
        return math.inf
    return 10 * math.log10(255 * 255 / (squares / (3 * pixels)))


def main():
    reference, size = frames(sys.argv[1])
    other, other_size = frames(sys.argv[2])
    if len(reference) != len(other) or size != other_size:
        print(f"frames {len(reference)} and {len(other)}, sizes {size} and {other_size}", file=sys.stderr)
        return 2
    worst = min(psnr(a, b) for a, b in zip(reference, other))
    print("inf" if math.isinf(worst) else f"{worst:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
