#include "app/HelpText.h"

#include "engine/OutputPixelLimit.h"
#include "engine/Version.h"

namespace quillon {

std::string HelpText() {
    return std::string("Quillon v") + VersionText + R"( - turns a few lines of text into a GIF image

Usage: quillon KEY='VALUE'...     convert once and write the GIF
       quillon --batch FILE [-j N | --jobs N]
                                  one conversion per line of FILE (- reads standard input),
                                  N lines at once (1 to 1024; default: the usable CPUs)
       quillon                    open the settings window (in a build with windows)
       quillon [-style S] [-platform P] [-reverse]
                                  the same with the window toolkit's own options
       quillon -h | --help        print this help
       quillon -V | --version     print the version

Each option is a four-letter key, "=" and a value in apostrophes; a shell that takes the
apostrophes as its quotes is fine (colr=red works too). Options apply in order, so a later one
wins; bold, ital and undr only ever add a style.

Keys:
  text='TEXT'             the text; a CR LF pair breaks the line
  file='PATH'             read the lines from a text file instead (UTF-8, UTF-16 with a
                          byte-order mark, else Windows-1252; at most 16 MiB)
  outp='PATH'             the GIF to write (default: QuillonError.gif in the current folder)
  colr='COLOUR'           text colour (default lime)
  back='COLOUR'           background colour (default black)
  font='FACE'             font face (default Times New Roman; a missing face is substituted)
  size='POINTS'           font size in points (default 12)
  bold='true'             add bold
  ital='true'             add italic
  undr='true'             add underline
  bord='PIXELS'           space around the text (default 10)
  just='left|center|right'  justification of the lines (default left)
  tran='true|false'       the background colour becomes transparent
  bimg='PATH'             a picture (BMP, PNG or JPEG, at most 64 megapixels) under the text
  butn='true|false'       a raised button bevel
  prsd='true|false'       the button looks pressed instead of raised
  bbrd='PIXELS'           width of the button bevel (default 10)
  anim='none|blink|type|scroll'  an animated GIF: the text blinking, typed out one character
                          at a time, or scrolling from right to left (default none)
  dely='HUNDREDTHS'       time per frame in hundredths of a second (default blink 50,
                          type 10, scroll 5)
  hold='HUNDREDTHS'       how long the whole typed text stays (default 200)
  loop='PLAYS'            how many times the animation plays (default 0: without end)
  meth='METHOD'           the colour reduction: Windows20, Windows256, WindowsGray,
                          Monochrome, GrayScale, Netscape, Quantize (default),
                          QuantizeWindows, or none for no reduction
COLOUR is a name (aqua black blue dkgrey fuchsia grey green lime ltgrey maroon navy olive
purple red silver teal white yellow) or $RRGGBB in hexadecimal.

Exit status:
  0  the image was written (a warning may say what it had to do without)
  1  nothing was written: a bad number, an unreadable or too large input, an image too large
     for a GIF, or an output file that cannot be written
  2  a mistake in the options: the error image (usage and message) was written instead;
     or an unknown option such as -x, and nothing was written
  3  the settings window cannot open: no display, or its module is missing or broken

Files:
  $XDG_CONFIG_HOME/quillon/settings.json   the settings window's settings
                                           (~/.config/quillon/settings.json without XDG_CONFIG_HOME)
  $XDG_CACHE_HOME/quillon/                 the font match cache, safe to delete
                                           (~/.cache/quillon/ without XDG_CACHE_HOME)

Environment:
  QUILLON_MAX_PIXELS   the most pixels an output image may have (default )" +
           std::to_string(DefaultOutputPixelLimit) + R"(); a larger
                       image is refused before any memory is taken for it

See quillon(1) for the details.
)";
}

}  // namespace quillon
