#!/usr/bin/python3
"""What Pillow reads in a BMP file, for the tests to compare with.

  bmp_oracle.py FILE   "W H MODE" on the first line, then one line of the pixels top down,
                       left to right, each as hex RRGGBB, or RRGGBBAA when Pillow reads alpha;
                       "refused" when Pillow cannot read the file
"""
import sys

from PIL import Image


def main(path):
    try:
        image = Image.open(path)
        image.load()
    except Exception:  # Pillow's own refusals come as several exception types
        print("refused")
        return
    alpha = image.mode in ("RGBA", "LA")
    rgb = image.convert("RGBA" if alpha else "RGB")
    print(image.width, image.height, image.mode)
    print("".join(bytes(p).hex() for p in rgb.getdata()))


main(sys.argv[1])
