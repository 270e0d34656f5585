#!/usr/bin/python3
"""Draws the pictures of the built-in drives with Pillow, reproducibly:

  DRIVES/0/ZBin/Sonetta/Skins/Default/   the player's default skin for 132 x 176: eleven PNGs and
                                         skins.dat, the layout they are drawn by
  DRIVES/0/ZBin/sndElfs/Chimeo/Chimeo.png  the talking clock's idle-screen icon
  DRIVES/0/ZBin/pass/img/                the file coder's background, window and state pictures
                                         (their words drawn with DejaVu Sans, Cyrillic included)
  DRIVES/0/Misc/photo.psk, note.plk      a picture coded with 1 2 3 4, and a text to code
  DRIVES/4/Pictures/sunset.bmp           the paint program's sample: sunset.png beside it as a
                                         32-bit BMP with its alpha

usage: make_pictures.py DRIVES
"""
import io
import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

W, H = 132, 176
INK = (236, 240, 255, 255)
DIM = (110, 122, 160, 255)
AMBER = (255, 190, 40, 255)
PANEL = (12, 18, 40, 255)
CLEAR = (0, 0, 0, 0)
# Where the sources' own pictures are kept (sunset.png).
KEPT_DRIVES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "drives")


def save(image, path):
    # No time stamps or other chunks that change between runs.
    image.save(path, "PNG", optimize=False, compress_level=9)


def gradient(top, bottom):
    image = Image.new("RGBA", (W, H))
    draw = ImageDraw.Draw(image)
    for y in range(H):
        t = y / (H - 1)
        draw.line([(0, y), (W - 1, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return image, draw


def background():
    image, draw = gradient((34, 46, 96), (8, 10, 28))
    draw.rectangle([0, 0, W - 1, 13], fill=(20, 26, 60, 255))
    draw.line([(0, 14), (W - 1, 14)], fill=AMBER)
    draw.rounded_rectangle([3, 22, 128, 58], radius=5, fill=PANEL, outline=DIM)  # the track's name
    draw.rounded_rectangle([3, 62, 128, 80], radius=4, fill=PANEL, outline=DIM)  # time and count
    draw.ellipse([51, 88, 80, 117], outline=DIM, width=2)                        # the button's place
    draw.rounded_rectangle([3, 126, 128, 144], radius=4, fill=PANEL, outline=DIM)  # volume
    for x in range(8, W - 8, 6):                                                 # a row of dots
        draw.point((x, 160), fill=DIM)
    return image


def menu_background():
    image, draw = gradient((28, 36, 80), (6, 8, 22))
    draw.rectangle([0, 0, W - 1, 23], fill=(20, 26, 60, 255))
    draw.line([(0, 24), (W - 1, 24)], fill=AMBER)
    draw.ellipse([6, 6, 17, 17], outline=AMBER, width=2)                         # beside the heading
    draw.rectangle([0, 152, W - 1, H - 1], fill=(20, 26, 60, 255))
    draw.line([(0, 151), (W - 1, 151)], fill=AMBER)
    return image


def button(symbol):
    image = Image.new("RGBA", (26, 26), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.ellipse([0, 0, 25, 25], fill=(40, 52, 110, 255), outline=AMBER, width=2)
    if symbol == "stop":
        draw.rectangle([8, 8, 17, 17], fill=INK)
    else:
        draw.polygon([(9, 6), (9, 19), (20, 12)], fill=INK)
    return image


def repeat_icon(on):
    colour = AMBER if on else DIM
    image = Image.new("RGBA", (18, 16), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.arc([1, 2, 16, 14], 200, 520, fill=colour, width=2)
    draw.polygon([(12, 0), (17, 4), (12, 7)], fill=colour)
    if not on:
        draw.line([(1, 15), (16, 0)], fill=DIM, width=1)
    return image


def shuffle_icon(on):
    colour = AMBER if on else DIM
    image = Image.new("RGBA", (18, 16), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.line([(0, 3), (5, 3), (12, 12), (15, 12)], fill=colour, width=2)
    draw.line([(0, 12), (5, 12), (12, 3), (15, 3)], fill=colour, width=2)
    draw.polygon([(14, 0), (17, 3), (14, 6)], fill=colour)
    draw.polygon([(14, 9), (17, 12), (14, 15)], fill=colour)
    if not on:
        draw.line([(1, 15), (16, 0)], fill=DIM, width=1)
    return image


def volume_scale():
    image = Image.new("RGBA", (50, 12), CLEAR)
    draw = ImageDraw.Draw(image)
    for i in range(4):
        x = 2 + 12 * i
        draw.rectangle([x, 9 - 2 * i, x + 9, 11], outline=DIM)
    return image


def volume_item():
    image = Image.new("RGBA", (8, 2), AMBER)
    return image


def idle_note():
    image = Image.new("RGBA", (8, 12), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.ellipse([0, 7, 4, 11], fill=INK)
    draw.line([(4, 0), (4, 9)], fill=INK, width=1)
    draw.line([(4, 0), (7, 3)], fill=INK, width=1)
    return image


def clock_icon():
    image = Image.new("RGBA", (14, 14), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.ellipse([0, 0, 13, 13], fill=(250, 250, 240, 255), outline=(30, 30, 30, 255))
    for hour in range(0, 12, 3):
        a = math.radians(hour * 30)
        draw.point((round(6.5 + 5 * math.sin(a)), round(6.5 - 5 * math.cos(a))), fill=(30, 30, 30, 255))
    draw.line([(7, 7), (7, 3)], fill=(30, 30, 30, 255))
    draw.line([(7, 7), (10, 8)], fill=(200, 30, 30, 255))
    return image


# The layout file: positions of the pictures, then the texts (box or place, font, pen colour by
# palette number), then where the idle screen shows the icon and the name.
POS_X = [54, 54, 42, 14, 100, 44, 56, 68, 80]  # stop, play, volume scale, repeat, random, levels 1-4
POS_Y = [90, 90, 130, 94, 132, 94]             # stop, play, volume scale, repeat, level mark, random
STR = [
    6, 24, 125, 56, 3, 0,   # track name: box, font, pen
    8, 130, 8, 0,           # "Vol n"
    8, 66, 8, 0,            # "Play: n/m", right-aligned up to the edge
    8, 66, 4, 7,            # time
    4, 2, 8, 0,             # clock
]
IDLE = dict(x=0, y=91, text_x=10, text_y=92, pen=0, brush=23, font=8)  # below the idle clock


def layout():
    data = bytes(POS_X) + bytes(POS_Y) + bytes(STR)
    for value in (IDLE["x"], IDLE["y"], IDLE["text_x"], IDLE["text_y"]):
        data += struct.pack("<I", value)[:3]
    for value in (IDLE["pen"], IDLE["brush"], IDLE["font"]):
        data += struct.pack("<H", value)
    assert len(data) == 55
    return data


# The file coder's pictures: its screen is 132 x 176 with the state words at the top and the code
# line in the window at 10, 100.
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
LOCK_TOP = (30, 36, 58)
LOCK_BOTTOM = (70, 84, 120)
# The code the sample picture is coded with; readme.txt tells it.
SAMPLE_CODE = b"1234"


def lock_background():
    image, draw = gradient(LOCK_TOP, LOCK_BOTTOM)
    # A padlock in the lower part, faint.
    draw.rounded_rectangle((46, 134, 86, 166), radius=4, fill=(90, 106, 150, 255))
    draw.arc((52, 112, 80, 146), 180, 360, fill=(90, 106, 150, 255), width=5)
    draw.ellipse((62, 144, 70, 152), fill=LOCK_TOP)
    return image


def lock_window():
    image = Image.new("RGBA", (112, 26), CLEAR)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 111, 25), radius=5, fill=(245, 247, 255, 255), outline=AMBER, width=2)
    return image


def lock_words(lines, colour):
    """A state picture: its words centred near the top, on a transparent ground."""
    image = Image.new("RGBA", (W, 64), CLEAR)
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(FONT, 12)
    y = 14
    for line in lines:
        width = draw.textlength(line, font=font)
        draw.text(((W - width) // 2, y), line, font=font, fill=colour)
        y += 16
    return image


def lock_pictures():
    ok = (150, 230, 140, 255)
    bad = (255, 110, 90, 255)
    return {
        "background.png": lock_background(),
        "1.png": lock_window(),
        "0.png": lock_words(["ошибка", "имени файла"], bad),
        "2.png": lock_words(["введите код", "кодировки"], INK),
        "3.png": lock_words(["введите код", "открытия"], INK),
        "4.png": lock_words(["# - удалите", "временный файл"], AMBER),
        "5.png": lock_words(["файл удалён"], ok),
        "6.png": lock_words(["ошибка удаления", "временного файла!"], bad),
    }


def sample_photo():
    """A small landscape, as a JPEG file's bytes."""
    image = gradient((90, 150, 230), (200, 225, 250))[0].convert("RGB").resize((120, 90))
    draw = ImageDraw.Draw(image)
    draw.ellipse((80, 10, 104, 34), fill=(255, 220, 80))
    draw.polygon([(0, 90), (0, 60), (30, 35), (60, 62), (85, 45), (120, 75), (120, 90)], fill=(60, 120, 70))
    out = io.BytesIO()
    image.save(out, "JPEG", quality=85)
    return out.getvalue()


def xor_code(data, code):
    return bytes(b ^ code[i % len(code)] for i, b in enumerate(data))


NOTE = (
    "Lockara codes this note.\r\n"
    "Open note.plk with Lockara, type a code and press the green key: note.pst is written.\r\n"
    "The same code opens it again as note.txt.\r\n"
).encode("ascii")


def main(drives):
    skin = os.path.join(drives, "0", "ZBin", "Sonetta", "Skins", "Default")
    clock = os.path.join(drives, "0", "ZBin", "sndElfs", "Chimeo")
    os.makedirs(skin, exist_ok=True)
    os.makedirs(clock, exist_ok=True)
    pictures = {
        "bg_menu.png": menu_background(),
        "bg.png": background(),
        "stop.png": button("stop"),
        "play.png": button("play"),
        "vol_fon.png": volume_scale(),
        "vol_item.png": volume_item(),
        "repeaton.png": repeat_icon(True),
        "repeatoff.png": repeat_icon(False),
        "shuffleon.png": shuffle_icon(True),
        "shuffleoff.png": shuffle_icon(False),
        "idle.png": idle_note(),
    }
    for name, image in pictures.items():
        save(image, os.path.join(skin, name))
    with open(os.path.join(skin, "skins.dat"), "wb") as f:
        f.write(layout())
    save(clock_icon(), os.path.join(clock, "Chimeo.png"))
    lock = os.path.join(drives, "0", "ZBin", "pass", "img")
    misc = os.path.join(drives, "0", "Misc")
    os.makedirs(lock, exist_ok=True)
    os.makedirs(misc, exist_ok=True)
    for name, image in lock_pictures().items():
        save(image, os.path.join(lock, name))
    with open(os.path.join(misc, "photo.psk"), "wb") as f:
        f.write(xor_code(sample_photo(), SAMPLE_CODE))
    with open(os.path.join(misc, "note.plk"), "wb") as f:
        f.write(NOTE)
    pictures = os.path.join(drives, "4", "Pictures")
    os.makedirs(pictures, exist_ok=True)
    sunset = Image.open(os.path.join(KEPT_DRIVES, "4", "Pictures", "sunset.png"))
    sunset.convert("RGBA").save(os.path.join(pictures, "sunset.bmp"), "BMP")


if __name__ == "__main__":
    main(sys.argv[1])
