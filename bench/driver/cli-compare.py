#!/usr/bin/env python3
"""brindle-ini beside crudini, whole processes, on the generated files.

    bench/driver/cli-compare.py BUILD_DIR [WORK_DIR] [--runs N] [--only PROGRAM]

For each file (the mixed shape at 100,000 and 1,000,000 lines, generated
by brindle-bench into WORK_DIR when missing) and each operation (get a key,
set an existing key, set a new key, delete a key) both programs run N times
on a fresh copy of the file. Printed: the best and the median wall time,
the process's peak memory (ru_maxrss), and how many lines of the file the
run changed (lines removed/added). crudini comes from the distribution's package: run as root,
the script installs it with apt-get when it is missing.
"""

import argparse
import difflib
import os
import re
import shutil
import statistics
import subprocess
import sys
import time


def ensure_crudini():
    if shutil.which("crudini"):
        return True
    if os.geteuid() == 0:
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(["apt-get", "install", "-y", "-qq", "--no-install-recommends", "crudini"],
                       check=False, env=env, stdout=subprocess.DEVNULL)
    return shutil.which("crudini") is not None


def run(argv):
    """Wall seconds, peak KiB and exit status of one whole process."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        try:
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def changed_lines(before, after):
    """The lines between the common head and tail: "removed/added"."""
    with open(before, "rb") as a, open(after, "rb") as b:
        old, new = a.read().splitlines(), b.read().splitlines()
    head = 0
    while head < min(len(old), len(new)) and old[head] == new[head]:
        head += 1
    tail = 0
    while (tail < min(len(old), len(new)) - head and
           old[len(old) - 1 - tail] == new[len(new) - 1 - tail]):
        tail += 1
    return f"{len(old) - head - tail}/{len(new) - head - tail}"


def pick_key(path):
    """A section that occurs once, far into the file, and its last key."""
    counts, keys = {}, {}
    section = None
    pattern = re.compile(r"^\[([^\]]+)\]\s*$")
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = pattern.match(line)
            if m:
                section = m.group(1)
                counts[section] = counts.get(section, 0) + 1
            elif section and "=" in line and not line.startswith(("#", ";")):
                keys[section] = line.split("=", 1)[0].strip()
    once = [s for s, n in counts.items() if n == 1 and s in keys]
    section = once[len(once) * 3 // 4]
    return section, keys[section]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("work", nargs="?", default="/tmp/brindle-figures")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", choices=("brindle-ini", "crudini"),
                        help="run one of the two programs")
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "brindle-bench")
    tool = os.path.join(args.build, "cli", "brindle-ini")
    os.makedirs(args.work, exist_ok=True)
    if args.only != "brindle-ini" and not ensure_crudini():
        sys.exit("crudini is not installed (apt-get install crudini)")

    print("| file | operation | program | best | median | peak | lines changed |")
    print("|---|---|---|---|---|---|---|")
    for lines in (100000, 1000000):
        source = os.path.join(args.work, f"mixed-{lines}.ini")
        if not os.path.exists(source):
            subprocess.run([bench, "generate", "mixed", str(lines), source], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        size = os.path.getsize(source) / 2**20
        section, key = pick_key(source)
        copy = os.path.join(args.work, "cli-copy.ini")
        operations = [
            ("get", [tool, "get", copy, section, key], ["crudini", "--get", copy, section, key]),
            ("set existing", [tool, "set", copy, section, key, "changed"],
             ["crudini", "--set", copy, section, key, "changed"]),
            ("set new", [tool, "set", copy, section, "brandnew", "1"],
             ["crudini", "--set", copy, section, "brandnew", "1"]),
            ("del", [tool, "del", copy, section, key], ["crudini", "--del", copy, section, key]),
        ]
        for name, ours, theirs in operations:
            for program, argv in (("brindle-ini", ours), ("crudini", theirs)):
                if args.only and program != args.only:
                    continue
                walls, peaks, status, changes = [], [], 0, ""
                for _ in range(args.runs):
                    shutil.copyfile(source, copy)
                    wall, peak, status = run(argv)
                    walls.append(wall)
                    peaks.append(peak)
                    changes = changed_lines(source, copy)
                note = "" if status == 0 else f" (exit {status})"
                print(f"| mixed {lines:,} ({size:.1f} MiB) | {name} | {program} | "
                      f"{min(walls):.3f} s | {statistics.median(walls):.3f} s | "
                      f"{max(peaks) / 1024:.0f} MiB | {changes}{note} |", flush=True)


if __name__ == "__main__":
    main()
