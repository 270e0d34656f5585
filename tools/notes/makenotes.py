#!/usr/bin/env python3
"""Writes Notelet's notes tree: every SOURCE/<folder>/<name>.txt (UTF-8) becomes
OUTPUT/<folder>/<name>.tmo, the body of a firmware wide string (a 16-bit length, then the UTF-16LE
characters). OUTPUT is made afresh. Notelet shows notes in code page 1251, so a character that
page lacks is refused, naming the file."""

import os
import shutil
import struct
import sys


def note_bytes(text, source):
    try:
        text.encode("cp1251")
    except UnicodeEncodeError as e:
        raise SystemExit(f"{source}: code page 1251 has no {text[e.start]!r}; Notelet would show '?'")
    units = text.encode("utf-16-le")
    return struct.pack("<H", len(units) // 2) + units


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: makenotes.py SOURCE OUTPUT")
    source, output = sys.argv[1:]
    shutil.rmtree(output, ignore_errors=True)
    for folder in sorted(os.listdir(source)):
        for name in sorted(os.listdir(os.path.join(source, folder))):
            if not name.endswith(".txt"):
                continue
            path = os.path.join(source, folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read().rstrip("\n")
            os.makedirs(os.path.join(output, folder), exist_ok=True)
            with open(os.path.join(output, folder, name[:-4] + ".tmo"), "wb") as f:
                f.write(note_bytes(text, path))


if __name__ == "__main__":
    main()
