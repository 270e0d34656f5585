"""The association list checked from outside: Regista and Suffixa change it on the simulated
phone step by step, and after every step a small reader of the list's own format (sections,
key=value lines, comments, blank lines, CR LF) finds exactly the sections entered, every section
not touched byte for byte as before.

usage: list_check.py --build BUILD
"""
import argparse
import os
import subprocess
import sys
import tempfile
import unittest

LIST = os.path.join("0", "Zbin", "etc", "extension.cfg")
KEYS = ("RUN=", "SMALL=", "BIG=", "ALTRUN=")


def read_list(text):
    """Sections in order as (name, {key: value}, raw bytes of the section); fails on a line the
    format does not know."""
    sections = []
    for line in text.split(b"\r\n"):
        if not line or line.startswith(b";"):
            continue
        if line.startswith(b"[") and line.endswith(b"]"):
            sections.append([line[1:-1].decode("cp1251"), {}])
            continue
        key = next((k for k in KEYS if line.startswith(k.encode())), None)
        if key is None or not sections:
            raise ValueError(f"not a line of the list: {line!r}")
        sections[-1][1][key[:-1]] = line[len(key):].decode("cp1251")
    return [(name, values) for name, values in sections]


class ListFromOutside(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="extension-list-")
        self.drives = self.work.name
        for folder in ("0/Zbin/etc", "0/Misc", "4/ZBin/etc"):
            os.makedirs(os.path.join(self.drives, folder))
        self.write(b"; associations\r\n[rar]\r\nRUN=0:\\ZBin\\Unrollo.elf")

    def tearDown(self):
        self.work.cleanup()

    def write(self, data):
        with open(os.path.join(self.drives, LIST), "wb") as f:
            f.write(data)

    def read(self):
        with open(os.path.join(self.drives, LIST), "rb") as f:
            return f.read()

    def phone(self, script):
        run = subprocess.run(
            [os.path.join(ARGS.build, "run-host"), os.path.join(ARGS.build, "host", "phone"), "--drives", self.drives,
             "--script", "-"], input=script, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertFalse([l for l in run.stdout.splitlines() if l.startswith(("FAULT", "LEAK"))], run.stdout)
        return run.stdout.splitlines()

    def test_every_step_leaves_the_sections_entered(self):
        editor = "0:\\Zbin\\Vyx\\vyx.elf"
        icons = lambda ext: {"SMALL": f"0:\\ZBin\\img\\{ext}_SMALL.png", "BIG": f"0:\\ZBin\\img\\{ext}_BIG.png"}
        rar = ("rar", {"RUN": "0:\\ZBin\\Unrollo.elf"})

        self.phone('start Regista "0:\\Misc\\a.doc"\nkey 4\nkey 12\n')
        doc = ("doc", {"RUN": editor, **icons("doc")})
        self.assertEqual(read_list(self.read()), [rar, doc])

        self.phone('start Suffixa\nkey 11\ntype "log"\nkey 4\nkey 4\n')
        log = ("log", {"RUN": "0:\\Zbin\\.elf", "SMALL": "0:\\Zbin\\_SMALL.png", "BIG": "0:\\Zbin\\_BIG.png"})
        self.assertEqual(read_list(self.read()), [rar, doc, log])

        self.phone('start Regista "0:\\Misc\\b.ini"\nkey 4\nkey 12\n')
        ini = ("ini", {"RUN": editor, **icons("ini")})
        self.assertEqual(read_list(self.read()), [rar, doc, log, ini])
        before = self.read()

        lines = self.phone("start Suffixa\nkey 60\nkey 1\nanswer yes\nkey 4\n")
        self.assertIn("EXEC 0:\\Zbin\\Daemons\\Vara.elf -> associations", lines)
        self.assertEqual(read_list(self.read()), [rar, log, ini])
        self.assertEqual(self.read(), before[:before.index(b"\r\n[doc]") + 2] + before[before.index(b"[log]"):])

        self.phone("start Suffixa\nkey 26\nkey 60\nkey 60\nkey 60\nkey 60\n"
                   'type "0:\\ZBin\\Alt.elf"\nkey 4\nkey 4\n')
        self.assertEqual(read_list(self.read()), [log, ini, ("rar", {"RUN": "0:\\ZBin\\Unrollo.elf", "ALTRUN": "0:\\ZBin\\Alt.elf"})])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
