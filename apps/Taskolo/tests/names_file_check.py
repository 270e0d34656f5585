"""The task switcher's names file, 0:\\ZBin\\etc\\CSMlist.txt on the built-in drives, read from
outside: it decodes as code page 1251, one "XXXXXXXX name" line ending in CR LF per descriptor;
and on the simulated phone every CSM of the phone's own has its line: the screens by a name of
their own, the browser and Java screens by a "Java" name (replaced by the bearer's), the call
screen and the service CSMs hidden.

usage: names_file_check.py --build BUILD
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

DRIVES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "drives")
SCREENS = ["player", "calls0", "calls1", "calls2", "messages", "browser", "java"]


def names_file():
    with open(os.path.join(DRIVES, "0", "ZBin", "etc", "CSMlist.txt"), "rb") as f:
        text = f.read().decode("cp1251")
    lines = text.split("\r\n")
    return lines[:-1], lines[-1]


def phone_descriptors():
    """Descriptor of each phone screen opened, of the call screen, and of the two CSMs between the
    root and the idle screen."""
    script = "tasks\n" + "".join(f"screen {name}\ntasks\n" for name in SCREENS) + 'call in "0501234567"\ntasks\n'
    with tempfile.TemporaryDirectory(prefix="taskolo-names-") as work:
        drives = os.path.join(work, "drives")
        shutil.copytree(DRIVES, drives)
        run = subprocess.run([os.path.join(ARGS.build, "run-host"), os.path.join(ARGS.build, "host", "phone"),
                              "--drives", drives, "--script", "-"], input=script, capture_output=True, text=True,
                             timeout=120)
    if run.returncode != 0:
        raise AssertionError(run.stdout + run.stderr)
    # The listings, top first; each ends with the root.
    csms = [line.split()[:2] for line in run.stdout.splitlines() if re.match(r"^\d+ [0-9A-F]{8}", line)]
    root = csms[-1]
    listings, listing = [], []
    for csm in csms:
        listing.append(csm[1])
        if csm == root:
            listings.append(listing)
            listing = []
    first = listings[0]
    found = {"service": first[1:3]}
    for name, listing in zip(SCREENS + ["call"], listings[1:]):
        found[name] = [listing[0]]
    return found


class NamesFile(unittest.TestCase):
    def test_lines(self):
        lines, after_last = names_file()
        self.assertEqual(after_last, "", "the last line ends in CR LF")
        for line in lines:
            self.assertRegex(line, r"^[0-9A-F]{8} \S[^\x00-\x1f]*$")
        keys = [line[:8] for line in lines]
        self.assertEqual(len(keys), len(set(keys)), "one line per descriptor")

    def test_every_phone_csm_has_its_name(self):
        names = {line[:8]: line[9:] for line in names_file()[0]}
        for kind, descriptors in phone_descriptors().items():
            for descriptor in descriptors:
                with self.subTest(kind=kind, descriptor=descriptor):
                    self.assertIn(descriptor, names)
                    name = names[descriptor]
                    if kind in ("service", "call"):
                        self.assertEqual(name, "!SKIP!")
                    elif kind in ("browser", "java"):
                        self.assertEqual(name[:4].lower(), "java")
                    else:
                        self.assertFalse(name.startswith("!SKIP!") or name[:4].lower() == "java", name)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    ARGS, rest = parser.parse_known_args()
    sys.exit(0 if unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result.wasSuccessful() else 1)
