"""Text to GIF images: Quillon's conversion in-process."""

from typing import Optional, Sequence, Union

__version__: str

OptionValue = Union[str, int, bool]

class QuillonError(Exception):
    """A conversion failed; str() is the message."""

class OptionError(QuillonError):
    """The options have an error; the message is the option language's."""

class LimitError(QuillonError):
    """The image would pass the pixel limit."""

class InputError(QuillonError):
    """A file the options name, or a font folder, cannot be read."""

class OutputError(QuillonError):
    """The output file cannot be written."""

class FontError(QuillonError):
    """There is no font to draw with."""

class QuillonWarning(UserWarning):
    """Something the conversion had to leave out or change."""

class Renderer:
    """A configured renderer, shared by any number of threads."""

    def __init__(
        self,
        *,
        font_folders: Sequence[str] = ...,
        system_fonts: bool = ...,
        pixel_limit: int = ...,
        method: int = ...,
    ) -> None: ...
    def render(self, **keys: OptionValue) -> bytes:
        """The GIF for the option keys given as keyword arguments."""
    def render_options(self, options: str, lines: Optional[Sequence[str]] = ...) -> bytes:
        """The GIF for an option string, with optional lines drawn instead of its text."""

def render(**keys: OptionValue) -> bytes:
    """The GIF file's bytes for the option keys given as keyword arguments."""

def render_options(options: str, lines: Optional[Sequence[str]] = ...) -> bytes:
    """The GIF file's bytes for an option string, as the quillon command takes it."""
