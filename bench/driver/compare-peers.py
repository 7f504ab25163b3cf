#!/usr/bin/env python3
"""The whole-process comparison: every program reads a generated file and
writes it back, as a process of its own (start, load, save, exit), on every
shape of file; each run is timed from outside (wall time, and the process's
peak memory from wait4), the median of RUNS runs is kept, and one table
compares each program with brindle-bench. Processor time (user plus
system, also from wait4) is shown beside the wall time: on a machine shared
with other work it tells the work done from the waiting. The system part of
it is shown as well: on a virtual machine it is mostly the kernel handing the
process fresh memory, and swings with what the host has to do for that.

    compare-peers.py BUILD_DIR [WORK_DIR] [--runs N] [--lines N] [--shapes a,b]

At the end it prints brindle's time as a share of configparser's, the
figure the whole-process goal is stated in.

Programs: brindle-bench roundtrip (through the grid component), Python's
configparser (configparser-bench.py), brindle-peer-qsettings (QSettings, INI
format) and brindle-peer-treeview (QStandardItemModel in a QTreeView).
Shapes: tree, flat, sections and mixed; a shape that brindle-bench cannot
generate is skipped with a note. The runs of one shape go round the
programs in turn, so that a slow spell of a shared machine falls on all of
them alike.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

SHAPES = ["tree", "flat", "sections", "mixed"]


def programs(build, here):
    bench = os.path.join(build, "bench")
    return [
        ("brindle", [os.path.join(bench, "brindle-bench"), "roundtrip"]),
        ("configparser", [sys.executable, os.path.join(here, "configparser-bench.py")]),
        ("QSettings", [os.path.join(bench, "brindle-peer-qsettings")]),
        ("QStandardItemModel/QTreeView", [os.path.join(bench, "brindle-peer-treeview")]),
    ]


def run_once(command):
    """Runs command to its end; returns (wall seconds, processor seconds,
    peak KiB, system seconds)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace").strip()
    process.stderr.close()
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({process.returncode}): {errors}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, usage.ru_stime


def generate(bench, shape, lines, path):
    """Generates the file of a shape once; False when brindle-bench does not
    know the shape."""
    if os.path.exists(path):
        return True
    result = subprocess.run([bench, "generate", shape, str(lines), path + ".part"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0:
        return False
    os.replace(path + ".part", path)
    return True


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", metavar="BUILD_DIR",
                        help="the build folder holding bench/brindle-bench and the peers")
    parser.add_argument("work", metavar="WORK_DIR", nargs="?", default="/tmp/brindle-figures",
                        help="where the generated files and outputs go (default: %(default)s)")
    parser.add_argument("--runs", type=int, default=3, help="runs per program and shape")
    parser.add_argument("--lines", type=int, default=1000000, help="lines of each file")
    parser.add_argument("--shapes", default=",".join(SHAPES),
                        help="comma-separated shapes (default: %(default)s)")
    options = parser.parse_args()
    if options.runs < 1 or options.lines < 1:
        parser.error("--runs and --lines must be at least 1")
    shapes = [s for s in options.shapes.split(",") if s]
    unknown = [s for s in shapes if s not in SHAPES]
    if unknown:
        parser.error(f"unknown shape(s): {', '.join(unknown)} (known: {', '.join(SHAPES)})")
    runs, lines, build, work = options.runs, options.lines, options.build, options.work
    here = os.path.dirname(os.path.abspath(__file__))
    progs = programs(build, here)
    missing = [c[0] for _, c in progs if c[0] != sys.executable and not os.access(c[0], os.X_OK)]
    if missing:
        parser.error("not built: " + ", ".join(missing))
    os.makedirs(work, exist_ok=True)
    bench = progs[0][1][0]
    goal = []

    print(f"Whole process (start, load, save, exit), {lines:,} lines, "
          f"median of {runs} runs; ratio = the program's figure / brindle's.")
    print()
    print("| Shape | Program | wall | ratio | cpu | ratio | of it system | peak | ratio |")
    print("|---|---|---|---|---|---|---|---|---|")
    for shape in shapes:
        source = os.path.join(work, f"{shape}-{lines}.ini")
        if not generate(bench, shape, lines, source):
            print(f"| {shape} | (skipped: brindle-bench cannot generate it) | | | | | | | |")
            continue
        figures = {name: [] for name, _ in progs}
        for _ in range(runs):
            for name, command in progs:
                target = os.path.join(work, f"{shape}-{lines}.{name.split('/')[0]}.out")
                figures[name].append(run_once(command + [source, target]))
        medians = {name: [statistics.median(f[i] for f in runs_of) for i in range(4)]
                   for name, runs_of in figures.items()}
        base = medians["brindle"]
        for name, _ in progs:
            wall, cpu, peak, system = medians[name]
            print(f"| {shape} | {name} | {wall:.2f} s | {wall / base[0]:.1f} "
                  f"| {cpu:.2f} s | {cpu / base[1]:.1f} | {system:.2f} s "
                  f"| {peak / 1024:.0f} MiB | {peak / base[2]:.1f} |", flush=True)
        peer = medians["configparser"]
        goal.append(f"{shape} {base[1] / peer[1]:.3f} ({base[0] / peer[0]:.3f})")
    if goal:
        print()
        print("brindle / configparser, processor time (wall): " + ", ".join(goal))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as e:
        print(f"compare-peers.py: {e}", file=sys.stderr)
        sys.exit(1)
