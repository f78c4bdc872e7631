#!/usr/bin/python3
"""Outline, shadow and matte checked pixel by pixel against expectations made here with Pillow:
the outline against the plain glyph dilated with ImageFilter.MaxFilter, the shadow against the
plain glyph moved, the matte's edge colours against the blend computed from the plain glyph's
coverage. Usage: decoration_test.py PROGRAM"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageFilter

PROGRAM = sys.argv[1]
BLACK, WHITE, RED, BLUE = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def draw(folder, name, *options):
    path = os.path.join(folder, name + ".gif")
    result = subprocess.run([PROGRAM, *options, "outp=" + path], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{name}: exit {result.returncode}: {result.stderr}")
    return Image.open(path)


def mask(image, test):
    """A black-and-white image ("L", 255 where test holds) of an RGB image's pixels."""
    rgb = image.convert("RGB")
    out = Image.new("L", rgb.size, 0)
    out.putdata([255 if test(p) else 0 for p in rgb.getdata()])
    return out


def dilated(m, radius):
    return m.filter(ImageFilter.MaxFilter(2 * radius + 1)) if radius > 0 else m


def pixels_where(m):
    w, _ = m.size
    return [(i % w, i // w) for i, v in enumerate(m.getdata()) if v]


def outline_case(folder, width):
    base = ["font=DejaVu Sans", "size=60", "colr=white", "back=black", "bord=20"]
    plain = draw(folder, f"plain{width}", "text=Og", *base).convert("RGB")
    outlined = draw(folder, f"outline{width}", "text=Og", *base, f"outl={width}", "ocol=red").convert("RGB")
    check(plain.size == outlined.size, f"outline {width}: size {outlined.size} against {plain.size}")
    if plain.size != outlined.size:
        return
    glyph = mask(plain, lambda p: p != BLACK)
    full = mask(plain, lambda p: p == WHITE)
    ink = mask(outlined, lambda p: p != BLACK)
    # No ink beyond the glyph grown by the width (and a pixel of smoothing).
    stray = ImageChops.subtract(ink, dilated(glyph, width + 1))
    check(stray.getbbox() is None, f"outline {width}: ink beyond the dilation at {stray.getbbox()}")
    # Around a pixel the glyph covers fully, the square inside the stroke's circle (shy of its
    # smoothed edge) is all covered: the ring there is pure outline colour, and the glyph's own
    # pixels keep the text colour.
    reach = int((width - 1) / math.sqrt(2))
    ring = ImageChops.subtract(dilated(full, reach), dilated(glyph, 1))
    for x, y in pixels_where(ring):
        if outlined.getpixel((x, y)) != RED:
            check(False, f"outline {width}: ring pixel {(x, y)} is {outlined.getpixel((x, y))}")
            break
    for x, y in pixels_where(full):
        if outlined.getpixel((x, y)) != WHITE:
            check(False, f"outline {width}: glyph pixel {(x, y)} is {outlined.getpixel((x, y))}, not the text colour")
            break
    check(len(pixels_where(ring)) > 20, f"outline {width}: the ring is too thin to test")


def shifted(m, dx, dy):
    return ImageChops.offset(m, dx, dy)


def shadow_case(folder, dx, dy, outline):
    base = ["font=DejaVu Sans", "size=60", "colr=white", "back=black", "bord=20", "text=Hq"]
    extra = [f"outl={outline}", "ocol=red"] if outline else []
    plain = draw(folder, f"under{dx}{dy}{outline}", *base, *extra).convert("RGB")
    shadowed = draw(folder, f"shadow{dx}{dy}{outline}", *base, *extra, f"shdw={dx},{dy}", "scol=blue").convert("RGB")
    check(plain.size == shadowed.size, f"shadow {dx},{dy}: size {shadowed.size} against {plain.size}")
    if plain.size != shadowed.size:
        return
    ink = mask(plain, lambda p: p != BLACK)
    solid = mask(plain, lambda p: p in (WHITE, RED))  # fully covered by the glyph or its outline
    moved = shifted(solid, dx, dy)
    # Where the moved shape lies clear of the drawing (and its smoothed edge), the shadow colour.
    bare = ImageChops.subtract(moved, dilated(ink, 1))
    for x, y in pixels_where(bare):
        if shadowed.getpixel((x, y)) != BLUE:
            check(False, f"shadow {dx},{dy} outline {outline}: {(x, y)} is {shadowed.getpixel((x, y))}, not the shadow colour")
            break
    check(len(pixels_where(bare)) > 50, f"shadow {dx},{dy}: too little shadow to test")
    # The drawing itself lies over the shadow unchanged where it is solid.
    for x, y in pixels_where(solid):
        if shadowed.getpixel((x, y)) != plain.getpixel((x, y)):
            check(False, f"shadow {dx},{dy} outline {outline}: the drawing changed at {(x, y)}")
            break
    # Nothing else: outside the drawing and its moved copy (with a pixel of smoothing), black.
    anywhere = ImageChops.lighter(dilated(ink, 1), dilated(shifted(ink, dx, dy), 1))
    stray = ImageChops.subtract(mask(shadowed, lambda p: p != BLACK), anywhere)
    check(stray.getbbox() is None, f"shadow {dx},{dy}: ink outside at {stray.getbbox()}")


def blend(under, over, a):
    return tuple((u * (255 - a) + o * a + 127) // 255 for u, o in zip(under, over))


def matte_case(folder, matte, matte_rgb):
    text = ["font=DejaVu Sans", "size=40", "colr=white", "bord=10", "text=Aw"]
    # White on black: each channel is the glyph's coverage.
    coverage = draw(folder, "coverage", *text, "back=black").convert("RGB")
    back = (255, 0, 255)
    image = draw(folder, f"matte{matte}", *text, "back=$FF00FF", "tran=true", f"mtte={matte}")
    transparent = image.info.get("transparency")
    check(transparent is not None, f"matte {matte}: the image is not transparent")
    indices = image.convert("P") if image.mode != "P" else image
    rgb = image.convert("RGB")
    check(rgb.size == coverage.size, f"matte {matte}: size {rgb.size}")
    if rgb.size != coverage.size:
        return
    partial = 0
    for y in range(rgb.height):
        for x in range(rgb.width):
            a = coverage.getpixel((x, y))[0]
            seen = rgb.getpixel((x, y))
            if matte == "none":
                expected = WHITE if a >= 128 else back
            else:
                expected = blend(matte_rgb, WHITE, a) if a > 0 else back
            partial += 0 < a < 255
            # The background is transparent whatever colour its table entry holds.
            if (expected == back) != (indices.getpixel((x, y)) == transparent):
                check(False, f"matte {matte}: {(x, y)} is {'not ' if expected == back else ''}transparent")
                return
            if expected != back and any(abs(s - e) > 1 for s, e in zip(seen, expected)):
                check(False, f"matte {matte}: {(x, y)} is {seen}, the blend of coverage {a} is {expected}")
                return
    check(partial > 20, f"matte {matte}: too few smoothed pixels to test")


def picture_case(folder, options, name):
    """White text over a red picture: every pixel is red, white or a blend of the two (red full,
    green and blue equal), never a blend with the background colour (black) under the text."""
    picture = os.path.join(folder, "red.png")
    Image.new("RGB", (40, 30), RED).save(picture)
    image = draw(folder, name, "font=DejaVu Sans", "size=36", "colr=white", "back=black", "text=Sw",
                 "bimg=" + picture, *options).convert("RGB")
    blends = 0
    for y in range(image.height):
        for x in range(image.width):
            r, g, b = image.getpixel((x, y))
            if r != 255 or abs(g - b) > 1:
                check(False, f"picture {name}: {(x, y)} is {(r, g, b)}, not a blend of the text and the picture")
                return
            blends += 0 < g < 255
    check(blends > 20, f"picture {name}: too few smoothed pixels to test")


def main():
    folder = tempfile.mkdtemp(prefix="quillon-decoration-")
    try:
        for width in (5, 8):
            outline_case(folder, width)
        shadow_case(folder, 6, 4, 0)
        shadow_case(folder, -5, 7, 3)
        matte_case(folder, "black", BLACK)
        matte_case(folder, "$204060", (0x20, 0x40, 0x60))
        matte_case(folder, "none", None)
        picture_case(folder, [], "still")
        picture_case(folder, ["bord=4"], "narrow")
    finally:
        shutil.rmtree(folder)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


sys.exit(main())
