"""The Python module against the quillon command: the same bytes for the same options, the option
language's messages in its exceptions, warnings as Python warnings, and threads that agree."""

import os
import re
import subprocess
import tempfile
import threading
import warnings
from pathlib import Path

import pytest

import quillon

PROGRAM = os.environ["QUILLON_PROGRAM"]
SOURCE = Path(os.environ["QUILLON_SOURCE_DIR"])


def engine_message(name):
    """A message constant of the engine's message header, as the C++ code names it."""
    header = (SOURCE / "engine" / "EngineMessages.h").read_text()
    match = re.search(r'\b%s = "((?:[^"\\]|\\.)*)"' % name, header)
    assert match, name
    return match.group(1).encode().decode("unicode_escape")


def command_gif(arguments, folder):
    """What the quillon command writes for the arguments (exit 2 still writes the error image)."""
    out = Path(folder) / "command.gif"
    done = subprocess.run([PROGRAM, *arguments, "outp=%s" % out], cwd=folder, capture_output=True)
    assert done.returncode in (0, 2), done.stderr
    return out.read_bytes()


# Keyword arguments, in the order the command gets them.
TABLE = [
    dict(colr="red", back="white", text="Hello"),
    dict(colr="navy", back="$E0E0FF", butn=True, text="Button"),
    dict(colr="black", back="white", font="Liberation Sans", size=20, bold=True, text="Bold"),
    dict(colr="$FFCC33", back="black", size=24, tran=True, text="Hi \U0001F600"),
    dict(colr="white", back="maroon", undr=True, ital=True, just="center", text="one\r\ntwo"),
    dict(colr="black", back="white", size=18, text="שלום עולם"),
    dict(colr="lime", back="$203040", anim="type", dely=5, text="Typed"),
    dict(colr="yellow", back="blue", butn=True, prsd=True, bbrd=4, text="Pressed"),
]


@pytest.mark.parametrize("keys", TABLE, ids=lambda keys: keys["text"])
def test_render_gives_the_commands_bytes(keys, tmp_path):
    arguments = ["%s=%s" % (key, str(value).lower() if isinstance(value, bool) else value)
                 for key, value in keys.items()]
    expected = command_gif(arguments, tmp_path)
    assert quillon.render(**keys) == expected
    assert quillon.render_options(" ".join("%s='%s'" % tuple(a.split("=", 1)) for a in arguments)) == expected


def test_an_option_error_raises_with_the_option_languages_message():
    with pytest.raises(quillon.OptionError) as raised:
        quillon.render(text="Hi", SIZE=12)
    assert str(raised.value) == engine_message("UnknownParameter") + "SIZE"
    with pytest.raises(quillon.OptionError) as raised:
        quillon.render_options("colr='red'")
    assert str(raised.value) == engine_message("NoText")
    with pytest.raises(quillon.QuillonError):
        quillon.render_options("bord='ten' text='Hi'")


def test_values_the_language_cannot_hold_are_refused():
    with pytest.raises(ValueError):
        quillon.render(font="Tom's Font", text="Hi")
    with pytest.raises(TypeError):
        quillon.render(text="Hi", size=12.5)
    # A lone surrogate has no UTF-8 form: Python's own encoding error, naming the character.
    for keys in ({"text": "\ud800"}, {"text": "it's \ud800"}, {"colr": "\udfff", "text": "Hi"}):
        with pytest.raises(UnicodeEncodeError):
            quillon.render(**keys)


def test_a_text_with_an_apostrophe_is_drawn_as_lines():
    # The lines the text value would be cut into, given to the option string call.
    assert quillon.render(colr="red", text="it's\r\nhere") == quillon.render_options("colr='red'", ["it's", "here"])
    assert quillon.render(colr="red", text="it's") != quillon.render(colr="red", text="its")


def test_warnings_are_python_warnings(tmp_path):
    missing = str(tmp_path / "none.bmp")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        quillon.render(text="Hi", bimg=missing)
    assert [(w.category, str(w.message)) for w in caught] == [
        (quillon.QuillonWarning, engine_message("PictureNotFound") + missing)]


def test_a_renderer_of_its_own_configuration():
    limited = quillon.Renderer(pixel_limit=100)
    with pytest.raises(quillon.LimitError):
        limited.render(text="More than a hundred pixels")
    with tempfile.TemporaryDirectory() as empty:
        with pytest.raises(quillon.FontError):
            quillon.Renderer(font_folders=[empty], system_fonts=False).render(text="No face")
    with pytest.raises(quillon.InputError):
        quillon.Renderer(font_folders=["/nonexistent folder"])
    with pytest.raises(ValueError):
        quillon.Renderer(method=42)


def test_threads_give_the_bytes_of_one_thread():
    expected = [quillon.render(**keys) for keys in TABLE]
    results = {}

    def work(index):
        results[index] = [quillon.render(**TABLE[(index + k) % len(TABLE)]) for k in range(len(TABLE))]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for index, got in results.items():
        assert got == [expected[(index + k) % len(TABLE)] for k in range(len(TABLE))]


def test_docstrings_and_type_hints():
    assert "keyword arguments" in quillon.render.__doc__
    assert quillon.__version__ == "4.5.0"
    hints = Path(quillon.__file__).with_name("quillon.pyi").read_text()
    for name in ("def render(", "def render_options(", "class Renderer", "class OptionError"):
        assert name in hints
