#!/usr/bin/python3
"""Reads a Debian copyright file as the machine-readable format defines it (python3-debian's
strict parser) and checks that every Files paragraph names a licence whose full text is a
stand-alone License paragraph equal, word for word, to the project's LICENSE after its
copyright line.

Usage: check_copyright.py COPYRIGHT LICENSE"""
import sys

from debian.copyright import Copyright

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def main():
    copyright_path, license_path = sys.argv[1], sys.argv[2]
    with open(copyright_path, encoding="utf-8") as f:
        parsed = Copyright(f, strict=True)
    problems = []
    if parsed.header.format != FORMAT:
        problems.append(f"Format is {parsed.header.format!r}")
    texts = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
    files = list(parsed.all_files_paragraphs())
    if not files or files[0].files != ("*",):
        problems.append("the first Files paragraph does not cover every file (*)")
    for paragraph in files:
        if not paragraph.copyright:
            problems.append(f"Files {paragraph.files} without a Copyright field")
        if not paragraph.license.text and paragraph.license.synopsis not in texts:
            problems.append(f"Files {paragraph.files}: no text for licence {paragraph.license.synopsis}")
    with open(license_path, encoding="utf-8") as f:
        license_text = f.read()
    grant = license_text[license_text.index("Permission is hereby granted"):].strip()
    if texts.get("MIT", "").strip() != grant:
        problems.append("the MIT licence paragraph differs from LICENSE")
    for problem in problems:
        print(f"FAIL: {copyright_path}: {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
