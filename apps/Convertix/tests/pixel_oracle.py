"""Pixels of picture files as an independent decoder (PIL) sees them, for the image tests.

For each file given: "<path> <width> <height> <RGBA bytes in hex>", or "<path> refused" when PIL
cannot read it. 16-bit samples are cut to their high byte, as the phone's decoder does.
"""
import sys

from PIL import Image


def png_bit_depth(path):
    with open(path, 'rb') as f:
        head = f.read(25)
    return head[24] if len(head) == 25 else 8


def rgba(path):
    im = Image.open(path)
    im.load()
    key = im.info.get('transparency')
    if im.mode in ('I', 'I;16', 'I;16B'):
        # 16-bit grey: PIL keeps all 16 bits, and the transparent key is a 16-bit value too.
        out = bytearray()
        for v in im.getdata():
            out += bytes((v >> 8, v >> 8, v >> 8, 0 if v == key else 255))
        return im.size, bytes(out)
    if im.mode == 'L' and isinstance(key, int) and path.endswith('.png'):
        # Grey below 8 bits: PIL scales the samples but not the transparent key.
        depth = png_bit_depth(path)
        scaled = key * 255 // ((1 << depth) - 1)
        grey = im.tobytes()
        return im.size, b''.join(bytes((g, g, g, 0 if g == scaled else 255)) for g in grey)
    if im.mode == 'RGB' and isinstance(key, tuple) and max(key) > 255:
        # 16-bit colour: PIL keeps the high bytes only, so the key is compared on those.
        high = tuple(v >> 8 for v in key)
        rgb = im.tobytes()
        return im.size, b''.join(rgb[i:i + 3] + bytes((0 if tuple(rgb[i:i + 3]) == high else 255,))
                                 for i in range(0, len(rgb), 3))
    return im.size, im.convert('RGBA').tobytes()


for path in sys.argv[1:]:
    try:
        (w, h), data = rgba(path)
    except Exception:
        print(path, 'refused')
        continue
    print(path, w, h, data.hex())
