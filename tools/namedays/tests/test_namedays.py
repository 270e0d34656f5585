"""The name-day converter and the drive files it made, checked against Python's codecs."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(TOOL))
sys.path.insert(0, TOOL)

import cfgconvert  # noqa: E402
from feastly_codepages import CZ_SK_EXCEPTIONS, RU_INT_EXCEPTIONS, shown  # noqa: E402


def run_converter(codec, text, *extra):
    with tempfile.TemporaryDirectory() as tmp:
        source, output = os.path.join(tmp, "in.txt"), os.path.join(tmp, "out.cfg")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        result = subprocess.run([sys.executable, os.path.join(TOOL, "cfgconvert.py"), codec, source, output, *extra],
                                capture_output=True, text=True)
        data = open(output, "rb").read() if os.path.exists(output) else None
        return result, data


class Converter(unittest.TestCase):
    def test_boziho_hod_in_code_page_1250(self):
        result, data = run_converter("cp1250", "25.12:Boží hod\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(data, b"25.12:" + bytes.fromhex("42 6F 9E ED 20 68 6F 64") + b"\r\n")
        self.assertEqual(result.stderr, "")

    def test_a_character_the_page_lacks_fails_naming_the_line(self):
        result, data = run_converter("cp1250", "1.1:Anna\n2.1:Ψ\n")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(":2: cp1250 has no 'Ψ'", result.stderr)
        self.assertIsNone(data)

    def test_a_character_feastly_shows_as_another_is_warned_of(self):
        result, data = run_converter("cp1250", "3.1:Ödön\n4.1:Kőszeg\n")
        self.assertEqual(result.returncode, 0)
        self.assertIn(":2: warning: Feastly shows 'ő' as 'õ'", result.stderr)
        self.assertNotIn(":1:", result.stderr)

    def test_calendar_files(self):
        text = "/* a\n comment 01/01\tNo */\n#include <x>\nLANG=UTF-8\n01/04\tTitusz,\tLeona\n12/31\tSzilveszter\t\n"
        result, data = run_converter("cp1250", text, "--from-calendar")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(data, b"4.1:Titusz, Leona\r\n31.12:Szilveszter\r\n")


class CodePages(unittest.TestCase):
    def test_page_1250_undefined_bytes_are_all_exceptions(self):
        for byte in (0x81, 0x83, 0x88, 0x90, 0x98):
            with self.assertRaises(UnicodeDecodeError):
                bytes([byte]).decode("cp1250")
            self.assertIn(byte, CZ_SK_EXCEPTIONS)

    def test_the_settled_entries(self):
        self.assertEqual(shown("cp1250", 0x8B), "<")
        self.assertEqual(shown("cp1250", 0x9B), ">")
        self.assertEqual(shown("cp1250", 0xCD), "Î")  # as listed, though it looks shifted
        self.assertEqual(shown("cp1250", 0xCE), "Ï")
        self.assertEqual(shown("cp866", 0xC9), "г")
        self.assertEqual(len(RU_INT_EXCEPTIONS), 51)


class DriveFiles(unittest.TestCase):
    """Every drive file reads back, through Feastly's tables, to its UTF-8 source."""

    def check(self, name, codec):
        with open(os.path.join(ROOT, "data", "namedays", name + ".txt"), encoding="utf-8") as f:
            source = f.read().splitlines()
        with open(os.path.join(ROOT, "data", "drives", "0", "ZBin", "etc", name + ".cfg"), "rb") as f:
            data = f.read()
        self.assertTrue(data.endswith(b"\r\n"))
        lines = data[:-2].split(b"\r\n")
        self.assertEqual(["".join(shown(codec, b) for b in line) for line in lines], source)

    def test_czech_names(self):
        self.check("jmena", "cp1250")

    def test_russian_names(self):
        self.check("namedays", "cp866")

    def test_reminders(self):
        self.check("remind", "cp1250")

    def test_every_day_of_the_czech_calendar(self):
        with open(os.path.join(ROOT, "data", "namedays", "jmena.txt"), encoding="utf-8") as f:
            days = [line.split(":")[0] for line in f if not line.startswith(";")]
        import datetime
        expected = []
        day = datetime.date(2008, 1, 1)
        while day.year == 2008:
            expected.append(f"{day.day}.{day.month}")
            day += datetime.timedelta(days=1)
        self.assertEqual(days, expected)


if __name__ == "__main__":
    unittest.main()
