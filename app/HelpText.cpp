/*
 * Builds the help text as one string, from raw string literals with the program's limits and
 * defaults joined in between. The joined numbers come from the engine, gif and platform headers,
 * so help and program change together wherever such a constant is used. Number turns a double into
 * short plain text, while the other numbers go through std::to_string directly. Nothing is printed
 * here: the caller gets the string and writes it out.
 */
#include "app/HelpText.h"

#include "engine/CpuTimeLimit.h"
#include "engine/JobRequest.h"
#include "engine/OutputPixelLimit.h"
#include "engine/TextLayout.h"
#include "engine/Version.h"
#include "gif/GIFDefaults.h"
#include "platform/core/TextFile.h"
#include "platform/image/PictureHeader.h"
#include "platform/image/PictureRows.h"
#include "platform/text/CombiningMarkLimit.h"

namespace quillon {

namespace {

std::string Number(double value) {
    // std::to_string prints a double as printf's %f does, with six decimals: 60.0 becomes
    // 60.000000. The decimal point follows the C locale and is '.' in the "C" locale a program
    // starts in; the test for '.' below relies on that.
    std::string text = std::to_string(value);
    // The search from the end stops at the decimal point at the latest, so zeros of the whole part
    // stay: 100.000000 is cut to 100 and its point, not to 1. A finite value has a point here, so
    // the search finds a character, and its index plus 1 is the length to keep.
    text.erase(text.find_last_not_of('0') + 1);
    // Only a whole number ends in the point now: 60 with its point becomes plain 60, while 2.5
    // ends in a digit and stays. At least one character is left at this stage, which back() and
    // pop_back() require.
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// Puts the text together afresh on each call and keeps no state. Some figures are typed into the
// key list itself, such as the 16 MiB of file= and the 64 megapixels of bimg=, while the Limits
// section prints the constants; whoever changes such a limit has to edit the typed figure as well.
// MaxCountdownFrames and MaxImageSide are each used in more than one place, and those places stay
// in step by themselves.
std::string HelpText() {
    // The first literal is made a std::string because + cannot join two character pointers; from
    // then on each + appends to a string. In a raw literal, line breaks, blanks and the backslash
    // of cfmt= go out as typed, and a closing bracket directly followed by a quotation mark ends
    // it, so the help text cannot contain that pair. Byte counts are shifted right by 20 to give
    // whole MiB, rounded down: 16777216 >> 20 is 16. DefaultCpuSeconds goes through Number, as
    // std::to_string would show six decimals.
    return std::string("Quillon v") + VersionText + R"( - turns a few lines of text into a GIF image

Usage: quillon KEY='VALUE'...     convert once and write the GIF
       quillon --batch FILE [-j N | --jobs N]
                                  one conversion per line of FILE (- reads standard input),
                                  N lines at once (1 to 1024; default: the usable CPUs)
       quillon --serve [--listen ADDRESS:PORT]... [--config FILE] [--allow-unsigned]
                                  serve the GIFs over HTTP (docs/serve.md): GET /gif?KEY=VALUE&...
       quillon --sign [--config FILE] PATH?QUERY
                                  print the signed URL of PATH?QUERY for the service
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
  anim='none|blink|type|scroll|countdown'  an animated GIF: the text blinking, typed out one
                          character at a time, scrolling from right to left, or counting
                          down to untl, one frame a second, without text= (default none)
  dely='HUNDREDTHS'       time per frame in hundredths of a second (default blink 50,
                          type 10, scroll 5)
  hold='HUNDREDTHS'       how long the whole typed text stays (default 200)
  loop='PLAYS'            how many times the animation plays (default 0: without end;
                          a countdown plays once)
  meth='METHOD'           the colour reduction: Windows20, Windows256, WindowsGray,
                          Monochrome, GrayScale, Netscape, Quantize (default),
                          QuantizeWindows, or none for no reduction
  untl='DATE'             the countdown's deadline: 2027-01-01T00:00:00Z, or with an offset
                          from UTC such as 2027-01-01T01:00:00+01:00 (seconds may go)
  cfmt='FORMAT'           the countdown's text (default days hours:minutes:seconds): the
                          words days, hours, minutes and seconds are the time left, the
                          largest one used counting it all; \ shows the next character
  cfrm='FRAMES'           the countdown's frames, 1 to )" + std::to_string(MaxCountdownFrames) + R"( (default )" +
           std::to_string(DefaultCountdownFrames) + R"()
  cend='TEXT'             the countdown's text once the deadline has passed (default
                          expired): a still image
  pack='true|false'       the smallest file that looks the same: the colours the image uses
                          in the smallest table, fewer shades and colours (within 45 dB)
  loss='STEP'             lossy coding, 0 to 100 (default 0): each pixel may move up to
                          STEP hundredths of 48 colour steps where that codes shorter
  maxb='BYTES'            the file must fit in BYTES: packed, then fewer colours and more
                          loss (with a warning); exit 1 and no file when it cannot fit
  wrap='PIXELS'           wrap the lines at most this wide, breaking between words (and
                          between Chinese, Japanese or Thai words), a long word between letters
  fitb='WIDTHxHEIGHT'     an image of this size, the text wrapped in it at the largest size
                          that fits (at most size= when given); too long even at 6 points, it
                          ends in an ellipsis, with a warning; centred in the height and
                          justified by just= inside the box
  lnsp='FACTOR'           line spacing as a factor of the line height (default 1.0)
  outl='PIXELS'           an outline this wide around the glyphs, under them (0 to 100)
  ocol='COLOUR'           the outline's colour (default black)
  shdw='DX,DY'            a shadow of the text and its outline, DX right and DY down
                          (each -100 to 100)
  scol='COLOUR'           the shadow's colour (default black)
  mtte='COLOUR|none'      on a transparent image, smoothed edges are blended with COLOUR
                          instead of back (mtte=black for a dark page); none: hard edges,
                          no partial pixels at all
COLOUR is a name (aqua black blue dkgrey fuchsia grey green lime ltgrey maroon navy olive
purple red silver teal white yellow) or $RRGGBB in hexadecimal.

Exit status:
  0  the image was written (a warning may say what it had to do without)
  1  nothing was written: a bad number, an unreadable or too large input, an image too large
     for a GIF, an image that does not fit maxb, or an output file that cannot be written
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
  QUILLON_MAX_SECONDS  the most processor time a job may take (default )" +
           Number(DefaultCpuSeconds) + R"( seconds); a job
                       past it stops with status 1 and writes nothing

Limits (the most that is taken):
  text files           )" + std::to_string(TextFileLimits{}.MaxBytes >> 20) + " MiB and " +
           std::to_string(MaxImageSide) + R"( lines (file=)
  text size            size=0 draws at 12 points, a negative size at its magnitude
  combining marks      )" + std::to_string(MaxCombiningMarks) + R"( on one character; the rest are dropped with a warning
  pictures             )" + std::to_string(MaxPictureSide) + R"( pixels wide and high, )" + std::to_string(DefaultPicturePixelLimit) +
           R"( pixels in all (bimg=);
                       a JPEG of )" + std::to_string(MaxJpegScans) + R"( scans, whose decoding needs )" +
           std::to_string(JpegMemoryLimit >> 20) + R"( MiB
  output images        )" + std::to_string(MaxImageSide) + " x " + std::to_string(MaxImageSide) +
           R"( pixels and QUILLON_MAX_PIXELS pixels
  animations           QUILLON_MAX_PIXELS pixels in all, every frame counted whole
  countdown frames     )" + std::to_string(MaxCountdownFrames) + R"( (cfrm=)
  processor time       QUILLON_MAX_SECONDS seconds a job

See quillon(1) for the details.
)";
}

}  // namespace quillon
