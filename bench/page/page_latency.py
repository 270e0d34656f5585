"""How soon the served page hears of a change: the time from a key sent to the phone until the
changed screen arrives on the events stream, as a page's EventSource gets it.

    python3 page_latency.py --runner RUN_HOST PHONE --drives DATA_DRIVES [--rounds N] [--family F]

Boots the runner with --serve on a free loopback port on a copy of the drives, starts Lookwise and
moves its highlight down and up; prints the median, 90th percentile and worst delay against the
goal of 100 ms.
"""

import argparse
import http.client
import re
import shutil
import statistics
import subprocess
import tempfile
import threading
import time
import urllib.parse

GOAL_MS = 100


class Events:
    """The events stream, read on a thread of its own: each screen event's arrival time."""

    def __init__(self, host, port):
        self.connection = http.client.HTTPConnection(host, port, timeout=30)
        self.connection.request("GET", "/api/events", headers={"Host": f"{host}:{port}"})
        self.response = self.connection.getresponse()
        self.screens = []  # (arrival time, version)
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        event = None
        for raw in self.response:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if line.startswith("event: "):
                event = line[7:]
            elif line.startswith("data: ") and event == "screen":
                version = int(line[6:].split(" ", 3)[2])
                with self.changed:
                    self.screens.append((time.monotonic(), version))
                    self.changed.notify_all()
            elif not line:
                event = None

    def screen_after(self, count, timeout=10):
        with self.changed:
            if not self.changed.wait_for(lambda: len(self.screens) > count, timeout):
                raise RuntimeError("no screen arrived")
            return self.screens[count]


def post(host, port, line):
    connection = http.client.HTTPConnection(host, port, timeout=30)
    connection.request("POST", "/api/command", body=line.encode(), headers={"Host": f"{host}:{port}"})
    reply = connection.getresponse()
    body = reply.read()
    if reply.status != 200:
        raise RuntimeError(f"{line}: {body!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", nargs="+", required=True)
    parser.add_argument("--drives", required=True)
    parser.add_argument("--rounds", type=int, default=100)
    parser.add_argument("--family", default="sgold")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="page-latency-")
    drives = work + "/drives"
    shutil.copytree(args.drives, drives)
    runner = subprocess.Popen(args.runner + ["--drives", drives, "--family", args.family, "--serve", "0"],
                              stdout=subprocess.PIPE, text=True)
    try:
        address = None
        for line in runner.stdout:
            found = re.search(r"serving the phone at (http://\S+/)", line)
            if found:
                address = urllib.parse.urlsplit(found.group(1))
                break
        if not address:
            raise RuntimeError("the runner did not start serving")
        host, port = address.hostname, address.port
        events = Events(host, port)
        events.screen_after(0)
        post(host, port, "start Lookwise")
        time.sleep(1)  # the program's first screens
        delays = []
        for i in range(args.rounds):
            seen = len(events.screens)
            key = 60 if i % 2 == 0 else 59
            sent = time.monotonic()
            post(host, port, f"press {key}")
            arrived, _ = events.screen_after(seen)
            delays.append((arrived - sent) * 1000)
            post(host, port, f"release {key}")
            time.sleep(0.05)
        delays.sort()
        p90 = delays[int(len(delays) * 0.9) - 1]
        print(f"key to screen on the events stream, {args.family}, {len(delays)} rounds: "
              f"median {statistics.median(delays):.1f} ms, 90th percentile {p90:.1f} ms, "
              f"worst {delays[-1]:.1f} ms (goal: under {GOAL_MS} ms)")
    finally:
        runner.terminate()
        runner.wait(30)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
