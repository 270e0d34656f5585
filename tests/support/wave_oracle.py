#!/usr/bin/python3
"""What Python's wave module reads in WAV files, for the tests to compare with.

  wave_oracle.py info FILE...   one line per file: "FILE CHANNELS SAMPWIDTH RATE FRAMES", or
                                "FILE refused"
  wave_oracle.py find OUT IN    the frame of OUT at which all of IN's frames follow one another
                                exactly, or -1
"""
import sys
import wave


def info(path):
    try:
        with wave.open(path, "rb") as w:
            return f"{path} {w.getnchannels()} {w.getsampwidth()} {w.getframerate()} {w.getnframes()}"
    except (wave.Error, EOFError):
        return f"{path} refused"


def frames(path):
    with wave.open(path, "rb") as w:
        return w.getsampwidth() * w.getnchannels(), w.readframes(w.getnframes())


def find(out_path, in_path):
    width, out = frames(out_path)
    in_width, needle = frames(in_path)
    if width != in_width or not needle:
        return -1
    at = out.find(needle)
    while at >= 0 and at % width:
        at = out.find(needle, at + 1)
    return at // width if at >= 0 else -1


if __name__ == "__main__":
    if sys.argv[1] == "info":
        for p in sys.argv[2:]:
            print(info(p))
    elif sys.argv[1] == "find":
        print(find(sys.argv[2], sys.argv[3]))
