"""The Python examples as their users run them: the script writes the button the command makes,
and the web app answers /button with it through Flask's test client."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE = Path(os.environ["QUILLON_SOURCE_DIR"])
PROGRAM = os.environ["QUILLON_PROGRAM"]
EXAMPLES = SOURCE / "examples" / "python"
# The options both examples use; the text is the caller's.
BUTTON = ["colr=navy", "back=$E0E0FF", "butn=true", "bbrd=3", "size=14"]


def command_button(text, folder, extra=()):
    out = Path(folder) / "command.gif"
    options = dict(option.split("=", 1) for option in BUTTON)
    options.update(dict(option.split("=", 1) for option in extra))
    arguments = ["%s=%s" % item for item in options.items()]
    subprocess.run([PROGRAM, *arguments, "text=%s" % text, "outp=%s" % out], check=True, cwd=folder)
    return out.read_bytes()


def test_the_script_writes_the_commands_button(tmp_path):
    out = tmp_path / "hello.gif"
    done = subprocess.run([sys.executable, str(EXAMPLES / "render_button.py"), "Hello script", str(out)],
                          capture_output=True, text=True, env=os.environ)
    assert done.returncode == 0, done.stderr
    assert out.read_bytes() == command_button("Hello script", tmp_path)


@pytest.fixture
def client():
    sys.path.insert(0, str(EXAMPLES))
    try:
        import button_app
    finally:
        sys.path.remove(str(EXAMPLES))
    button_app.app.config["TESTING"] = True
    return button_app.app.test_client()


@pytest.mark.parametrize("text, extra", [
    ("Hello", ()),
    ("Save changes", ("colr=white", "back=green")),
    ("שלום", ("size=20",)),
])
def test_the_app_answers_with_the_commands_button(client, tmp_path, text, extra):
    query = {"text": text, **dict(option.split("=", 1) for option in extra)}
    answer = client.get("/button", query_string=query)
    assert answer.status_code == 200
    assert answer.mimetype == "image/gif"
    assert answer.data == command_button(text, tmp_path, extra)


@pytest.mark.parametrize("query", [
    {},                                   # no text
    {"text": "x" * 201},                  # too long
    {"text": "Hi", "size": "500"},        # too large
    {"text": "Hi", "colr": "nocolour"},   # an option error
    {"text": "Hi", "back": "it's"},       # no apostrophe in a value
])
def test_the_app_refuses_bad_requests(client, query):
    assert client.get("/button", query_string=query).status_code == 400
