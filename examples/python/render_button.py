#!/usr/bin/python3
"""Makes a button GIF with the quillon module and writes it to a file.

Usage: render_button.py TEXT OUTPUT.gif
"""

import sys
import warnings

import quillon


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: render_button.py TEXT OUTPUT.gif")
    text, output = sys.argv[1:]
    # Each warning (a character no font has, say) is printed as Python prints warnings.
    warnings.simplefilter("default", quillon.QuillonWarning)
    try:
        gif = quillon.render(colr="navy", back="$E0E0FF", butn=True, bbrd=3, size=14, text=text)
    except quillon.QuillonError as error:
        sys.exit("render_button.py: %s" % error)
    with open(output, "wb") as file:
        file.write(gif)
    print("wrote %d bytes to %s" % (len(gif), output))


if __name__ == "__main__":
    main()
