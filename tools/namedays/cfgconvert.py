#!/usr/bin/env python3
"""Writes a name-day or reminder file for Feastly: lines "D.M:text" in the file's code page, CR LF
line ends. The source is UTF-8 in the same form (";" lines are comments and are kept), or, with
--from-calendar, a calendar(1) file with lines "MM/DD<tab>names".

Fails, naming the line, on a character the code page lacks; warns of one that Feastly's table
shows as another character."""

import argparse
import re
import sys

from feastly_codepages import shown

CALENDAR_LINE = re.compile(r"^(\d\d)/(\d\d)\s+(.*\S)\s*$")


def calendar_lines(text):
    """The day lines of a calendar(1) file as (line number, "D.M:names"); its comments and
    directives dropped."""
    out = []
    in_comment = False
    for number, line in enumerate(text.splitlines(), 1):
        if in_comment:
            in_comment = "*/" not in line
            continue
        if line.lstrip().startswith("/*"):
            in_comment = "*/" not in line
            continue
        m = CALENDAR_LINE.match(line)
        if m:
            # A tab inside the names would end the text on the phone: runs of blanks become one space.
            names = re.sub(r"\s+", " ", m.group(3))
            out.append((number, f"{int(m.group(2))}.{int(m.group(1))}:{names}"))
    return out


def convert(lines, codec, source):
    """lines: (line number, text) pairs."""
    out = bytearray()
    for number, line in lines:
        try:
            data = line.encode(codec)
        except UnicodeEncodeError as e:
            raise SystemExit(f"{source}:{number}: {codec} has no {line[e.start]!r} (U+{ord(line[e.start]):04X})")
        for ch, byte in zip(line, data):
            if byte >= 0x80 and shown(codec, byte) != ch:
                print(f"{source}:{number}: warning: Feastly shows {ch!r} as {shown(codec, byte)!r}", file=sys.stderr)
        out += data + b"\r\n"
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("codec", choices=["cp1250", "cp866"])
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--from-calendar", action="store_true")
    args = parser.parse_args()
    with open(args.source, encoding="utf-8") as f:
        text = f.read()
    lines = calendar_lines(text) if args.from_calendar else list(enumerate(text.splitlines(), 1))
    data = convert(lines, args.codec, args.source)
    with open(args.output, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
