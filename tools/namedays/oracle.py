#!/usr/bin/env python3
"""Test data for Feastly's tests, made from Python's codecs and the calendar package:

  oracle.py codepages FILE     what Feastly must show for each byte 0x80-0xFF of both code pages,
                               as C++ arrays
  oracle.py hungarian FOLDER   FOLDER/jmena.cfg from Debian's Hungarian name days, and
                               FOLDER/expected.txt: "D.M<tab>names as Feastly shows them" a line"""

import os
import sys

import cfgconvert
from feastly_codepages import shown

HUNGARIAN = "/usr/share/calendar/hu_HU/calendar.nevnapok"


def codepages(path):
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Made by tools/namedays/oracle.py from Python's codecs.\n")
        for name, codec in (("kShown866", "cp866"), ("kShown1250", "cp1250")):
            values = ", ".join(f"0x{ord(shown(codec, b)):04X}" for b in range(0x80, 0x100))
            f.write(f"const char16_t {name}[128] = {{{values}}};\n")


def mended_hungarian():
    """The Debian file spells ő and ű as õ and û (its ISO 8859-2 source read as Latin-1)."""
    with open(HUNGARIAN, encoding="utf-8") as f:
        return f.read().replace("õ", "ő").replace("û", "ű").replace("Õ", "Ő").replace("Û", "Ű")


def hungarian(folder):
    os.makedirs(folder, exist_ok=True)
    lines = cfgconvert.calendar_lines(mended_hungarian())
    data = cfgconvert.convert(lines, "cp1250", HUNGARIAN)
    with open(os.path.join(folder, "jmena.cfg"), "wb") as f:
        f.write(data)
    with open(os.path.join(folder, "expected.txt"), "w", encoding="utf-8") as f:
        for raw in data.split(b"\r\n"):
            if raw:
                date, names = raw.split(b":", 1)
                f.write(date.decode() + "\t" + "".join(shown("cp1250", b) for b in names) + "\n")


if __name__ == "__main__":
    {"codepages": codepages, "hungarian": hungarian}[sys.argv[1]](sys.argv[2])
