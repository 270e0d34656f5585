"""Lockara's coding checked from outside: files made by other software (pictures and archives of
the corpus, a JPEG and a GIF written by Pillow, a zip written by zipfile, a 3GP header, a text)
are coded and decoded on the simulated phone, and Python checks the bytes: the coded file is the
content XOR the typed digits cycled, named by the content's kind, and decoding gives the content
back under the name of its kind.

usage: outside_check.py --build BUILD --corpus CORPUS
"""
import argparse
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from PIL import Image

CODE = "918273"


def xor(data, code):
    key = code.encode("ascii")
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def pil(kind):
    out = io.BytesIO()
    Image.new("RGB", (9, 7), (200, 30, 90)).save(out, kind)
    return out.getvalue()


def zipped():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("a.txt", "inside a zip")
    return out.getvalue()


class CodingFromOutside(unittest.TestCase):
    def samples(self):
        corpus = ARGS.corpus
        return {
            # name: (content, coded extension, decoded extension)
            "png": (open(os.path.join(corpus, "png", "basi0g08.png"), "rb").read(), "psk", "png"),
            "bmp": (open(os.path.join(corpus, "bmp", "bmpsuite__g_rgb24.bmp"), "rb").read(), "psk", "bmp"),
            "rar": (open(os.path.join(corpus, "rar", "libarchive__rar.rar"), "rb").read(), "psa", "rar"),
            "7z": (open(os.path.join(corpus, "7z", "made_lzma_single.7z"), "rb").read(), "psa", ".7z"),
            "jpeg": (pil("JPEG"), "psk", "jpg"),
            "gif": (pil("GIF"), "psk", "gif"),
            "zip": (zipped(), "psa", "zip"),
            "3gp": (b"\x00\x00\x00\x14ftyp3gp4\x00\x00\x02\x00" + bytes(range(64)), "psk", "3gp"),
            "text": ("Привет\r\n".encode("cp1251") * 20, "pst", "txt"),
        }

    def run_phone(self, drives, script):
        run = subprocess.run(
            [os.path.join(ARGS.build, "run-host"), os.path.join(ARGS.build, "host", "phone"), "--drives", drives,
             "--script", "-"], input=script, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertFalse([l for l in run.stdout.splitlines() if l.startswith(("FAULT", "LEAK"))], run.stdout)

    def test_coded_and_decoded_bytes(self):
        with tempfile.TemporaryDirectory(prefix="lockara-outside-") as drives:
            folder = os.path.join(drives, "0", "Misc")
            os.makedirs(folder)
            os.makedirs(os.path.join(drives, "4"))
            samples = self.samples()
            digits = "".join(f"key '{d}'\n" for d in CODE)
            script = ""
            for name, (content, _, _) in samples.items():
                with open(os.path.join(folder, name + ".plk"), "wb") as f:
                    f.write(content)
                script += f'start Lockara "0:\\Misc\\{name}.plk"\n{digits}key 11\nkey 12\n'
            self.run_phone(drives, script)
            script = ""
            for name, (content, coded_ext, _) in samples.items():
                with self.subTest(kind=name):
                    with open(os.path.join(folder, f"{name}.{coded_ext}"), "rb") as f:
                        self.assertEqual(f.read(), xor(content, CODE))
                script += f'start Lockara "0:\\Misc\\{name}.{coded_ext}"\n{digits}key 11\nkey 12\n'
            self.run_phone(drives, script)
            for name, (content, _, decoded_ext) in samples.items():
                with self.subTest(kind=name):
                    with open(os.path.join(folder, f"{name}.{decoded_ext}"), "rb") as f:
                        self.assertEqual(f.read(), content)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--corpus", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
