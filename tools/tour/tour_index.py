"""Writes the tour at a glance: every screenshot of the tour in order, each with the script lines
that led to it (its comments as text, its commands as they were typed); the same screen shot again
at another scale is linked beside the first.

    python3 tour_index.py TOUR.txt OUT/index.html

The screenshots are the tour's `shot FILE` lines; their paths are taken relative to the folder the
tour ran in (the one holding OUT), so the page finds them beside itself.
"""

import html
import os
import shlex
import sys


def sections(lines):
    """([screenshots], lines before them) in order: shots with no line between them (the same
    screen at another scale) share one section."""
    found = []
    pending = []
    for line in lines:
        words = shlex.split(line, comments=True) if not line.lstrip().startswith("#") else []
        if words and words[0] == "shot":
            if found and not pending:
                found[-1][0].append(words[1])
            else:
                found.append(([words[1]], pending))
            pending = []
        elif line.strip() or pending:
            pending.append(line)
    return found


def render(lines):
    """Comments as paragraphs (a comment's lines joined), commands as code."""
    parts = []
    prose = []

    def end_paragraph():
        if prose:
            parts.append(f'<p class="comment">{html.escape(" ".join(prose))}</p>')
            prose.clear()

    for line in lines:
        stripped = line.strip()
        if stripped.startswith("#"):
            prose.append(stripped.lstrip("#").strip())
            continue
        end_paragraph()
        if stripped:
            parts.append(f"<code>{html.escape(stripped)}</code>")
    end_paragraph()
    return parts


def shown_width(path):
    """Small screenshots twice their size, pixels kept sharp; none when the file is missing."""
    try:
        with open(path, "rb") as f:
            header = f.read(24)
    except OSError:
        return None
    width = int.from_bytes(header[16:20], "big")
    return width * 2 if width < 200 else width


def page(title, shots, folder):
    parts = [
        "<!DOCTYPE html>",
        '<html lang="en"><head><meta charset="utf-8">',
        f"<title>{html.escape(title)}</title>",
        "<style>",
        "body { font: 14px/1.4 sans-serif; margin: 16px; background: #eceff1; }",
        "section { display: flex; gap: 20px; background: #fff; border-radius: 8px; padding: 12px;"
        " margin-bottom: 12px; align-items: flex-start; }",
        "img { image-rendering: pixelated; border: 3px solid #222; }",
        ".lines { display: flex; flex-direction: column; gap: 2px; }",
        ".comment { margin: 4px 0 0; color: #444; }",
        ".also { margin: 0 0 4px; }",
        "code { background: #f6f8fa; padding: 1px 4px; }",
        "h2 { font-size: 14px; margin: 0 0 6px; }",
        "</style></head><body>",
        f"<h1>{html.escape(title)}</h1>",
    ]
    for number, (images, lines) in enumerate(shots, 1):
        name, *others = [os.path.basename(image) for image in images]
        width = shown_width(os.path.join(folder, name))
        size = f' width="{width}"' if width else ""
        also = ", ".join(f'<a href="{html.escape(o)}">{html.escape(o)}</a>' for o in others)
        parts += [
            "<section>",
            f'<img src="{html.escape(name)}" alt="{html.escape(name)}"{size}>',
            f'<div class="lines"><h2>{number}. {html.escape(name)}</h2>',
            *([f'<p class="also">also: {also}</p>'] if others else []),
            *render(lines),
            "</div></section>",
        ]
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: tour_index.py TOUR.txt OUT/index.html")
    with open(sys.argv[1], encoding="utf-8") as f:
        shots = sections(f.read().splitlines())
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(page("The tour, screen by screen", shots, os.path.dirname(os.path.abspath(sys.argv[2]))))


if __name__ == "__main__":
    main()
