"""Draws Quickfan's theme and item icons as PNG files, from shapes and colours only.

Usage: theme.py OUTPUT_FOLDER

The sizes follow the menu's default geometry (132x176 screen, X0 2, Y0 161, rows of 16 pixels,
icons at X0 + 17 in the top menu and X0 + 4 in submenus, labels 16 pixels further right):
  bg        the top menu's panel, a banner on its left under no icon, nine rows
  mcursor   the top menu's highlight, clear over the banner
  top, item, btm, scursor   a submenu's rows and highlight, as wide as the top menu
  button    the button at the bottom left of the screen
and one 14x14 icon per item of the default menu. Transparent pixels stay transparent in the GPF
files Convertix makes of these.
"""
import os
import sys

from PIL import Image, ImageDraw

CLEAR = (0, 0, 0, 0)
INK = (20, 28, 48, 255)
WHITE = (255, 255, 255, 255)
BORDER = (48, 70, 110, 255)
PANEL_TOP = (236, 241, 250)
PANEL_BOTTOM = (196, 210, 236)
BANNER_TOP = (28, 58, 120)
BANNER_BOTTOM = (70, 120, 210)
BAR_TOP = (52, 88, 160)
BAR_BOTTOM = (24, 48, 104)

TOP_WIDTH = 126
SUB_WIDTH = 126
ROW = 16
BANNER = 15


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b)) + (255,)


def gradient(img, box, top, bottom):
    """Fills box (x1, y1, x2, y2, inclusive) with a vertical gradient."""
    x1, y1, x2, y2 = box
    draw = ImageDraw.Draw(img)
    for y in range(y1, y2 + 1):
        t = (y - y1) / max(1, y2 - y1)
        draw.line((x1, y, x2, y), fill=mix(top, bottom, t))


def round_corners(img, radius, corners=(True, True, True, True)):
    """Clears the pixels outside quarter circles of the given radius at the chosen corners
    (top left, top right, bottom right, bottom left)."""
    w, h = img.size
    px = img.load()
    centres = [(radius, radius), (w - 1 - radius, radius), (w - 1 - radius, h - 1 - radius), (radius, h - 1 - radius)]
    for (cx, cy), on in zip(centres, corners):
        if not on:
            continue
        for y in range(h):
            for x in range(w):
                in_corner = (x < radius if cx == radius else x > w - 1 - radius) and \
                            (y < radius if cy == radius else y > h - 1 - radius)
                if in_corner and (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
                    px[x, y] = CLEAR


def fan(draw, cx, cy, r):
    """Three white blades around a centre."""
    for angle in (0, 120, 240):
        draw.pieslice((cx - r, cy - r, cx + r, cy + r), angle, angle + 60, fill=WHITE)


def panel(width, height, top_edge, bottom_edge, left=0):
    """A panel piece: gradient body, a border left and right, optionally top and bottom."""
    img = Image.new('RGBA', (width, height), CLEAR)
    gradient(img, (left, 0, width - 1, height - 1), PANEL_TOP, PANEL_BOTTOM)
    draw = ImageDraw.Draw(img)
    draw.line((left, 0, left, height - 1), fill=BORDER)
    draw.line((width - 1, 0, width - 1, height - 1), fill=BORDER)
    if top_edge:
        draw.line((left, 0, width - 1, 0), fill=BORDER)
    if bottom_edge:
        draw.line((left, height - 1, width - 1, height - 1), fill=BORDER)
    return img


def main_panel():
    """Nine rows of 16 and 6 pixels of frame: the banner on the left, the panel beside it."""
    height = 9 * ROW + 6
    img = panel(TOP_WIDTH, height, True, True)
    gradient(img, (1, 1, BANNER - 1, height - 2), BANNER_TOP, BANNER_BOTTOM)
    draw = ImageDraw.Draw(img)
    # A fan of three blades at the banner's foot: the program's mark, as on the button.
    fan(draw, 7, height - 10, 5)
    round_corners(img, 4, (True, True, False, False))
    return img


def highlight(width, clear_left):
    img = Image.new('RGBA', (width, ROW), CLEAR)
    gradient(img, (clear_left, 0, width - 2, ROW - 1), BAR_TOP, BAR_BOTTOM)
    draw = ImageDraw.Draw(img)
    draw.line((clear_left + 1, 0, width - 3, 0), fill=mix(BAR_TOP, (255, 255, 255), 0.4))
    bar = img.crop((clear_left, 0, width - 1, ROW))
    round_corners(bar, 3)
    out = Image.new('RGBA', (width, ROW), CLEAR)
    out.paste(bar, (clear_left, 0))
    return out


def sub_top():
    img = panel(SUB_WIDTH, ROW + 4, True, False)
    round_corners(img, 4, (True, True, False, False))
    return img


def sub_bottom():
    img = panel(SUB_WIDTH, ROW + 4, False, True)
    round_corners(img, 4, (False, False, True, True))
    return img


def button():
    img = Image.new('RGBA', (40, 14), CLEAR)
    gradient(img, (0, 0, 39, 13), (60, 150, 80), (24, 96, 44))
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle((0, 0, 39, 13), radius=6, outline=(16, 60, 28, 255))
    fan(draw, 12, 6, 6)
    draw.line((22, 5, 34, 5), fill=WHITE)
    draw.line((22, 8, 31, 8), fill=WHITE)
    round_corners(img, 6)
    return img


# --- icons, 14x14 ---------------------------------------------------------------------------------

def icon():
    img = Image.new('RGBA', (14, 14), CLEAR)
    return img, ImageDraw.Draw(img)


def icon_files():
    img, d = icon()
    d.polygon([(1, 3), (5, 3), (6, 4), (12, 4), (12, 12), (1, 12)], fill=(232, 184, 60, 255), outline=INK)
    d.line((1, 6, 12, 6), fill=INK)
    return img


def icon_tools():
    img, d = icon()
    d.line((3, 11, 9, 5), fill=(90, 96, 110, 255), width=3)
    d.ellipse((7, 1, 13, 7), outline=INK, fill=(160, 168, 184, 255))
    d.rectangle((9, 2, 11, 4), fill=CLEAR)
    d.line((2, 12, 4, 10), fill=INK, width=2)
    return img


def icon_fun():
    img, d = icon()
    d.polygon([(7, 0), (9, 5), (13, 5), (10, 8), (11, 13), (7, 10), (3, 13), (4, 8), (1, 5), (5, 5)],
              fill=(250, 200, 40, 255), outline=INK)
    return img


def icon_archive():
    img, d = icon()
    d.rectangle((1, 4, 12, 12), fill=(176, 120, 64, 255), outline=INK)
    d.rectangle((0, 1, 13, 4), fill=(200, 146, 84, 255), outline=INK)
    d.rectangle((5, 6, 8, 8), fill=(240, 220, 160, 255), outline=INK)
    return img


def icon_player():
    img, d = icon()
    d.ellipse((1, 8, 6, 12), fill=INK)
    d.ellipse((7, 7, 12, 11), fill=INK)
    d.line((5, 10, 5, 2), fill=INK, width=2)
    d.line((11, 9, 11, 1), fill=INK, width=2)
    d.line((5, 2, 11, 1), fill=INK, width=2)
    return img


def icon_lock():
    img, d = icon()
    d.arc((3, 0, 10, 9), 180, 360, fill=INK, width=2)
    d.line((3, 4, 3, 6), fill=INK, width=2)
    d.line((10, 4, 10, 6), fill=INK, width=2)
    d.rectangle((1, 6, 12, 13), fill=(210, 170, 40, 255), outline=INK)
    d.rectangle((6, 8, 7, 11), fill=INK)
    return img


def icon_about():
    img, d = icon()
    d.ellipse((0, 0, 13, 13), fill=(40, 110, 210, 255), outline=INK)
    d.rectangle((6, 3, 7, 4), fill=WHITE)
    d.rectangle((6, 6, 7, 10), fill=WHITE)
    return img


def icon_pictures():
    img, d = icon()
    d.rectangle((0, 2, 13, 12), fill=(120, 180, 230, 255), outline=INK)
    d.polygon([(1, 11), (5, 6), (8, 9), (10, 7), (12, 11)], fill=(60, 140, 70, 255))
    d.ellipse((9, 3, 11, 5), fill=(250, 220, 60, 255))
    return img


def icon_macro():
    img, d = icon()
    d.rectangle((0, 3, 13, 11), fill=(200, 206, 220, 255), outline=INK)
    for x in (2, 5, 8, 11):
        d.point((x, 5), fill=INK)
        d.point((x, 7), fill=INK)
    d.line((4, 9, 9, 9), fill=INK)
    return img


def icon_calc():
    img, d = icon()
    d.rectangle((2, 0, 11, 13), fill=(70, 76, 90, 255), outline=INK)
    d.rectangle((3, 1, 10, 4), fill=(180, 220, 170, 255))
    for y in (6, 8, 10, 12):
        for x in (3, 6, 9):
            d.rectangle((x, y, x + 1, y), fill=WHITE)
    return img


def icon_dictionary():
    img, d = icon()
    d.rectangle((2, 1, 12, 12), fill=(170, 40, 40, 255), outline=INK)
    d.line((4, 1, 4, 12), fill=INK)
    d.line((6, 4, 10, 4), fill=WHITE)
    d.line((6, 6, 10, 6), fill=WHITE)
    return img


def icon_light():
    img, d = icon()
    d.ellipse((3, 0, 10, 8), fill=(255, 236, 120, 255), outline=INK)
    d.rectangle((5, 9, 8, 12), fill=(150, 150, 160, 255), outline=INK)
    return img


def icon_convert():
    img, d = icon()
    d.line((1, 4, 11, 4), fill=(30, 130, 60, 255), width=2)
    d.polygon([(9, 1), (13, 4), (9, 7)], fill=(30, 130, 60, 255))
    d.line((2, 10, 12, 10), fill=(40, 90, 190, 255), width=2)
    d.polygon([(4, 7), (0, 10), (4, 13)], fill=(40, 90, 190, 255))
    return img


def icon_fractal():
    img, d = icon()
    d.rectangle((0, 0, 13, 13), fill=(10, 10, 40, 255))
    d.ellipse((4, 4, 11, 11), fill=(240, 120, 30, 255))
    d.ellipse((1, 6, 5, 10), fill=(240, 120, 30, 255))
    d.ellipse((6, 1, 9, 4), fill=(240, 190, 60, 255))
    d.ellipse((6, 11, 9, 13), fill=(240, 190, 60, 255))
    return img


def icon_clock():
    img, d = icon()
    d.ellipse((0, 0, 13, 13), fill=WHITE, outline=INK)
    d.line((7, 7, 7, 2), fill=INK)
    d.line((7, 7, 10, 9), fill=INK)
    return img


def icon_back():
    img, d = icon()
    d.polygon([(0, 6), (6, 1), (6, 4), (13, 4), (13, 9), (6, 9), (6, 12)], fill=(60, 150, 80, 255), outline=INK)
    return img


PICTURES = {
    'bg': main_panel,
    'mcursor': lambda: highlight(TOP_WIDTH, BANNER),
    'top': sub_top,
    'item': lambda: panel(SUB_WIDTH, ROW, False, False),
    'btm': sub_bottom,
    'scursor': lambda: highlight(SUB_WIDTH, 1),
    'button': button,
    'files': icon_files,
    'tools': icon_tools,
    'fun': icon_fun,
    'notes': icon_archive,
    'player': icon_player,
    'lock': icon_lock,
    'about': icon_about,
    'pictures': icon_pictures,
    'macro': icon_macro,
    'calc': icon_calc,
    'dict': icon_dictionary,
    'light': icon_light,
    'convert': icon_convert,
    'fractal': icon_fractal,
    'clock': icon_clock,
    'back': icon_back,
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in PICTURES.items():
        make().save(os.path.join(out, name + '.png'))


if __name__ == '__main__':
    main()
