"""Taskolo's reorder checked from outside, by a model written from the description of the task
switcher rather than from its code:
- the table of reorder_cases.txt, which the phone's reorder test plays too, through the model;
- random sequences of phone screens, commands 1-4 from another program (the runner's `ipc`),
  incoming calls and the open task list, played on the simulated phone: after every step the
  queue the runner's `tasks` prints must be the model's.

usage: reorder_model.py --build BUILD [--arm] [--seed N]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
NO_SUCH_ID = 0x7FFF0000


def bring_forward(queue, under_idle, target, keep):
    """The queue (ids from the bottom) after a request to bring `target` forward, `keep` staying
    above it (-1: nothing kept). Only a target between the anchor under_idle and the kept CSM
    moves; each CSM between it and the kept one (or the top) goes, from the front, to just above
    the anchor."""
    queue = list(queue)
    if target == keep or target not in queue or under_idle not in queue:
        return queue
    kept = keep if keep in queue else None
    if queue.index(target) <= queue.index(under_idle):
        return queue
    if kept is not None and queue.index(target) >= queue.index(kept):
        return queue

    def front():
        return queue[queue.index(kept) - 1] if kept is not None else queue[-1]

    while front() != target:
        moved = front()
        queue.remove(moved)
        queue.insert(queue.index(under_idle) + 1, moved)
    return queue


class Switcher:
    """What the switcher keeps between commands, and what each command does to the queue."""

    def __init__(self, idle, under_idle):
        self.idle, self.under_idle = idle, under_idle
        self.lock = 0
        self.list_open = False
        self.calling = False

    def command(self, queue, receiver, number, data):
        if receiver != "Taskolo":
            return queue
        allowed = not self.list_open and not self.calling
        if number == 1 and allowed:
            return bring_forward(queue, self.under_idle, self.idle, -1)
        if number == 2 and allowed and self.lock == 0:
            return bring_forward(queue, self.under_idle, data, -1)
        if number == 3:
            self.lock += 1
        if number == 4 and self.lock > 0:
            self.lock -= 1
        return queue

    def call(self, queue, call_screen):
        # The call screen on top; the idle screen comes up to just below it.
        self.calling = True
        return bring_forward(queue + [call_screen], self.under_idle, self.idle, call_screen)


def read_table():
    cases = []
    with open(os.path.join(HERE, "reorder_cases.txt")) as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                before, target, after = line.split()
                cases.append((before, target, after))
    return cases


SCREENS = ["calls0", "calls1", "calls2", "messages", "player", "browser", "java"]
RECEIVERS = ["Taskolo"] * 9 + ["taskolo"]


def random_steps(rng, count):
    """Steps as tuples; a CSM is named symbolically: ("phone", "R"|"S"|"T"|"I"), ("made", k) for
    the k-th CSM the steps made, ("none",) for an id nothing has."""
    steps, alive, made = [], [], 0
    list_open = calling = False
    while len(steps) < count:
        choices = ["command"] * 6
        if not list_open and not calling:
            choices += ["screen"] * 3 + ["list", "call"]
        if list_open:
            choices += ["back"] * 2
        if calling:
            choices += ["hangup"]
        kind = rng.choice(choices)
        if kind in ("screen", "list", "call"):
            steps.append(("screen", rng.choice(SCREENS), made) if kind == "screen" else (kind, made))
            alive.append(made)
            made += 1
            list_open |= kind == "list"
            calling |= kind == "call"
        elif kind == "back":
            steps.append(("back",))
            alive.pop()
            list_open = False
        elif kind == "hangup":
            steps.append(("hangup",))
            calling = False
        else:
            number = rng.choice([1, 2, 2, 2, 2, 3, 4, 4, 5])
            targets = [("phone", p) for p in "RSTI"] + [("made", k) for k in alive] * 3
            targets += [("made", k) for k in range(made) if k not in alive] + [("none",)]
            steps.append(("command", rng.choice(RECEIVERS), number, rng.choice(targets)))
    # Nothing left open when the script ends.
    if list_open:
        steps.append(("back",))
    if calling:
        steps.append(("hangup",))
    return steps


def script_line(step, ids):
    kind = step[0]
    if kind == "screen":
        return f"screen {step[1]}"
    if kind == "list":
        return "key 99"
    if kind == "back":
        return "key 4"
    if kind == "call":
        return 'call in "0501234567"'
    if kind == "hangup":
        return "set call off"
    _, receiver, number, target = step
    return f'ipc "{receiver}" {number} {ids.get(target, NO_SUCH_ID)}'


def run_phone(steps, ids):
    """Starts Taskolo, plays the steps with `tasks` before the first and after each, and returns
    the queues printed, each as ids from the bottom."""
    script = "start Taskolo\ntasks\n" + "".join(script_line(step, ids) + "\ntasks\n" for step in steps)
    command = [os.path.join(ARGS.build, "run-host"), os.path.join(ARGS.build, "host", "phone"),
               "--drives", DRIVES, "--script", "-"] + (["--arm"] if ARGS.arm else [])
    run = subprocess.run(command, input=script, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise AssertionError(f"the runner failed:\n{run.stdout}{run.stderr}")
    faults = [line for line in run.stdout.splitlines() if line.startswith(("FAULT", "LEAK"))]
    if faults:
        raise AssertionError("\n".join(faults))
    # "id descriptor name" lines; the root, made first of all, has the lowest id and ends each.
    csms = [line.split() for line in run.stdout.splitlines() if re.match(r"^\d+ [0-9A-F]{8} ", line)]
    root = min(int(words[0]) for words in csms)
    queues, listing = [], []
    for words in csms:
        listing.insert(0, int(words[0]))
        if listing[0] == root:
            queues.append(listing)
            listing = []
    return queues


class ReorderModel(unittest.TestCase):
    def test_the_table(self):
        for before, target, after in read_table():
            with self.subTest(case=f"{before} {target}"):
                queue = bring_forward(list(before), "T", target, -1)
                self.assertEqual("".join(queue), after)

    def test_random_steps_on_the_phone(self):
        rng = random.Random(ARGS.seed)
        steps = random_steps(rng, 150)
        # First with every command 2 asking for nothing, to learn the ids the phone gives: the
        # CSMs are made in the same order whatever the reorders do.
        first = run_phone(steps, {})
        self.assertEqual(len(first), len(steps) + 1)
        root, service1, service2, idle = first[0]
        ids = {("phone", "R"): root, ("phone", "S"): service1, ("phone", "T"): service2, ("phone", "I"): idle}
        for step, before, after in zip(steps, first, first[1:]):
            if step[0] in ("screen", "list", "call"):
                (made,) = set(after) - set(before)
                ids[("made", step[-1])] = made
        queues = run_phone(steps, ids)
        self.assertEqual(len(queues), len(steps) + 1)
        switcher = Switcher(idle, service2)
        for number, (step, before, after) in enumerate(zip(steps, queues, queues[1:])):
            if step[0] in ("screen", "list"):
                expected = before + [ids[("made", step[-1])]]
                switcher.list_open = step[0] == "list"
            elif step[0] == "back":
                expected = before[:-1]
                switcher.list_open = False
            elif step[0] == "call":
                expected = switcher.call(before, ids[("made", step[-1])])
            elif step[0] == "hangup":
                expected = [csm for csm in before if csm != ids[("made", call_made(steps, number))]]
                switcher.calling = False
            else:
                _, receiver, command, target = step
                expected = switcher.command(before, receiver, command, ids.get(target, NO_SUCH_ID))
            self.assertEqual(after, expected, f"step {number + 1}: {script_line(step, ids)}")


def call_made(steps, number):
    """The CSM the last call before step `number` made."""
    for step in reversed(steps[:number]):
        if step[0] == "call":
            return step[-1]
    raise AssertionError("a hangup without a call")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--arm", action="store_true")
    parser.add_argument("--seed", type=int, default=16)
    ARGS, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory(prefix="taskolo-reorder-") as work:
        # The built-in drives: Taskolo's settings and the names of the phone's screens.
        DRIVES = os.path.join(work, "drives")
        shutil.copytree(os.path.join(HERE, "..", "..", "..", "data", "drives"), DRIVES)
        result = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
