"""The tour at a glance: sections in the order of the shots, the lines that led to each, the same
screen at another scale linked beside it, and the script's text escaped."""

import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import tour_index  # noqa: E402

TOUR = """\
# Lookwise: the drives,
# then drive 0.
start Lookwise
shot out/drives.png
shot out/drives-3x.png 3

key 60  # down
type "<b>&"
shot out/drive0.png
wait 216
"""


def png_header(width):
    return b"\x89PNG\r\n\x1a\n" + b"\0\0\0\rIHDR" + width.to_bytes(4, "big") + (176).to_bytes(4, "big")


class TourIndex(unittest.TestCase):
    def test_sections_follow_the_shots(self):
        found = tour_index.sections(TOUR.splitlines())
        self.assertEqual([images for images, _ in found], [["out/drives.png", "out/drives-3x.png"], ["out/drive0.png"]])
        self.assertEqual(found[0][1], ["# Lookwise: the drives,", "# then drive 0.", "start Lookwise"])
        self.assertEqual(found[1][1], ["key 60  # down", 'type "<b>&"'])

    def test_page_shows_each_screen_with_its_lines(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "drives.png"), "wb") as f:
                f.write(png_header(132))
            text = tour_index.page("Tour", tour_index.sections(TOUR.splitlines()), folder)
        self.assertEqual(re.findall(r'<img src="([^"]+)"', text), ["drives.png", "drive0.png"])
        self.assertIn('<img src="drives.png" alt="drives.png" width="264">', text)
        self.assertIn('<img src="drive0.png" alt="drive0.png">', text)  # not there: no size
        self.assertIn('also: <a href="drives-3x.png">drives-3x.png</a>', text)
        self.assertIn('<p class="comment">Lookwise: the drives, then drive 0.</p>', text)
        self.assertIn("<code>type &quot;&lt;b&gt;&amp;&quot;</code>", text)
        self.assertNotIn("wait 216", text)  # after the last shot, it led to none


if __name__ == "__main__":
    unittest.main()
