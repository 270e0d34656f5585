"""The archive for phone owners: made as `cmake --build build --target bundle` makes it, unpacked,
and the simulated phone booted on it: every program in it starts from its own phone image.

    python3 bundle_test.py --build BUILD_DIR --source SOURCE_DIR
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

ARGS = None


class Bundle(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="phone-bundle-test-")
        cls.zip = os.path.join(cls.work.name, "phone-suite.zip")
        subprocess.run([sys.executable, os.path.join(ARGS.source, "tools", "bundle", "make_bundle.py"),
                        "--build", ARGS.build, "--source", ARGS.source, "--out", cls.zip], check=True)
        cls.drives = os.path.join(cls.work.name, "phone")
        with zipfile.ZipFile(cls.zip) as archive:
            cls.names = archive.namelist()
            archive.extractall(cls.drives)
        with open(os.path.join(ARGS.build, "phone", "programs.txt")) as f:
            cls.programs = [line.strip() for line in f if line.strip()]

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_drives_layout_and_readme(self):
        for name in self.names:
            self.assertTrue(name == "README.txt" or name.split("/")[0] in ("0", "4"), name)
            self.assertFalse(name.endswith(".keep"), name)
        with open(os.path.join(self.drives, "README.txt"), encoding="utf-8") as f:
            readme = f.read()
        for program in self.programs:
            self.assertIn(f"0/ZBin/{program}.elf", self.names)
            self.assertIn(f"  {program}.elf ", readme)
            self.assertIn(f"0/ZBin/{program}.elf  ->  0:\\ZBin\\{program}.elf", readme)
        # What the programs read lies where they look for it.
        for needed in ("0/ZBin/dictionary.dic", "0/ZBin/Quickfan/mnu/main.mnu", "4/ZBin/etc/Quickfan7.bcfg"):
            self.assertIn(needed, self.names)

    def test_settings_files_hold_the_defaults_the_programs_write(self):
        # Glowa has settings and none are kept in the drives: its own default file is added.
        glowa = [n for n in self.names if n.lower().endswith("zbin/etc/glowa.bcfg")]
        self.assertEqual(len(glowa), 1, self.names)
        with open(os.path.join(self.drives, glowa[0]), "rb") as f:
            self.assertGreater(len(f.read()), 44)

    def test_every_program_starts_on_the_phone_images_in_the_archive(self):
        for program in self.programs:
            with self.subTest(program=program):
                run = subprocess.run(
                    [os.path.join(ARGS.build, "run-host"), os.path.join(ARGS.build, "host", "phone"), "--arm",
                     "--images", os.path.join(self.drives, "0", "ZBin"), "--drives", self.drives, "--script", "-"],
                    input=f"start {program}\nwait 216\nswitchoff\n", capture_output=True, text=True, timeout=120)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                lines = run.stdout.splitlines()
                self.assertIn(f"START {program}", lines)
                self.assertFalse([l for l in lines if l.startswith(("FAULT", "LEAK"))], run.stdout)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
