"""Makes the archive a phone owner copies to a real phone: the phone images and every file the
programs need, in the drives' own folder layout (0/ZBin/..., 4/...), settings files with their
defaults, and a README.txt saying which program does what and where each file goes.

    python3 make_bundle.py --build BUILD_DIR --source SOURCE_DIR --out phone-suite.zip

The drives are laid out as for the tour (scripts/drives.sh); the default settings files are the
ones each program writes itself when it finds none, collected by starting it once in the
simulated phone.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Fixed times and modes make the same archive from the same files.
ZIP_TIME = (2009, 6, 15, 12, 0, 0)
KINDS = {
    "screen": "a screen of its own; ends with its closing key",
    "resident": "stays loaded once started, until the phone is switched off",
    "idle screen": "draws on the idle screen; stays loaded once started",
    "open a file": "started on a file: open the file with it",
}


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f]


def descriptions():
    found = {}
    for line in read_lines(os.path.join(HERE, "programs.tsv")):
        if line and not line.startswith("#"):
            name, kind, what = line.split("\t")
            if kind not in KINDS:
                sys.exit(f"programs.tsv: {name}: unknown kind {kind!r}")
            found[name] = (kind, what)
    return found


def files_under(folder):
    """Relative paths of the files under `folder`, sorted."""
    found = []
    for parent, folders, files in os.walk(folder):
        folders.sort()
        for name in files:
            found.append(os.path.relpath(os.path.join(parent, name), folder))
    return sorted(found)


def is_settings_file(relative):
    parts = relative.split(os.sep)
    return (len(parts) == 4 and parts[0] in ("0", "4") and parts[1].lower() == "zbin" and
            parts[2].lower() == "etc" and parts[3].lower().endswith(".bcfg"))


def default_settings(build, staging, program, work):
    """Starts the program on a copy of the drives; copies the settings files it wrote into them."""
    scratch = os.path.join(work, "scratch-" + program)
    shutil.copytree(staging, scratch)
    before = set(files_under(scratch))
    runner = [os.path.join(build, "run-host"), os.path.join(build, "host", "phone"), "--drives", scratch,
              "--script", "-"]
    run = subprocess.run(runner, input=f"start {program}\nwait 216\nswitchoff\n", capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"bundle: {program} did not start cleanly:\n{run.stdout}{run.stderr}")
    for relative in set(files_under(scratch)) - before:
        if is_settings_file(relative):
            os.makedirs(os.path.dirname(os.path.join(staging, relative)), exist_ok=True)
            shutil.copyfile(os.path.join(scratch, relative), os.path.join(staging, relative))
    shutil.rmtree(scratch)


def readme(programs, about, staging):
    lines = read_lines(os.path.join(HERE, "README.txt.in"))
    text = []
    for line in lines:
        if line == "@PROGRAMS@":
            width = max(len(p) for p in programs) + len(".elf")
            for program in sorted(programs, key=str.lower):
                kind, what = about[program]
                text.append(f"  {program + '.elf':<{width}}  {what}")
                text.append(f"  {'':<{width}}  ({kind}: {KINDS[kind]})")
        elif line == "@FILES@":
            for relative in files_under(staging):
                drive, rest = relative.split(os.sep, 1)
                text.append(f"  {relative.replace(os.sep, '/')}  ->  {drive}:\\{rest.replace(os.sep, chr(92))}")
        else:
            text.append(line)
    return "\r\n".join(text) + "\r\n"


def write_zip(path, staging, readme_text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with zipfile.ZipFile(path + ".new", "w", zipfile.ZIP_DEFLATED) as archive:
        entry = zipfile.ZipInfo("README.txt", ZIP_TIME)
        entry.external_attr = 0o644 << 16
        archive.writestr(entry, readme_text.encode("utf-8"), zipfile.ZIP_DEFLATED)
        for relative in files_under(staging):
            entry = zipfile.ZipInfo(relative.replace(os.sep, "/"), ZIP_TIME)
            entry.external_attr = 0o644 << 16
            with open(os.path.join(staging, relative), "rb") as f:
                archive.writestr(entry, f.read(), zipfile.ZIP_DEFLATED)
    os.replace(path + ".new", path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the build folder (phone images, runner)")
    parser.add_argument("--source", required=True, help="the source folder (data/drives)")
    parser.add_argument("--out", required=True, help="the archive to write")
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    programs = [p for p in read_lines(os.path.join(build, "phone", "programs.txt")) if p]
    about = descriptions()
    missing = [p for p in programs if p not in about]
    if missing:
        sys.exit("bundle: tools/bundle/programs.tsv has no line for " + ", ".join(missing))

    with tempfile.TemporaryDirectory(prefix="phone-bundle-") as work:
        staging = os.path.join(work, "drives")
        subprocess.run([os.path.join(args.source, "scripts", "drives.sh"), build, staging], check=True)
        for parent, _, files in os.walk(staging):
            if ".keep" in files:  # what keeps an empty folder in the sources
                os.remove(os.path.join(parent, ".keep"))
        for program in programs:
            default_settings(build, staging, program, work)
        write_zip(args.out, staging, readme(programs, about, staging))
    print(f"bundle: {args.out}")


if __name__ == "__main__":
    main()
