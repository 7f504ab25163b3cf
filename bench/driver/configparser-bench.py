#!/usr/bin/env python3
"""Python's configparser reading and writing a file, for comparison with
brindle-bench: the same figures (milliseconds, CPU milliseconds, peak
memory of the process).

    configparser-bench.py FILE OUT

A file whose first key comes before any section line (the `flat` kind) is
read with a section line put in front, which configparser needs. The parser
is the lenient one a program reading foreign files would use: repeated
sections and keys are taken (the last value wins), and values are taken as
they stand, without % interpolation.
"""
import configparser
import resource
import sys
import time


def cpu_ms():
    u = resource.getrusage(resource.RUSAGE_SELF)
    return (u.ru_utime + u.ru_stime) * 1000.0


def figure(name, value, unit):
    print(f"{name:<14} {value:12.1f} {unit}")


def needs_section(text):
    """Whether a key comes before the first section line: blank lines and
    comments before it do not count."""
    for line in text.splitlines():
        stripped = line.strip()
        if not stripped or stripped[0] in "#;":
            continue
        return not stripped.startswith("[")
    return False


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, target = sys.argv[1], sys.argv[2]
    wall, cpu = time.perf_counter(), cpu_ms()
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read()
    if needs_section(text):
        text = "[top]\n" + text
    parser = configparser.ConfigParser(strict=False, interpolation=None)
    parser.read_string(text, source)
    del text
    figure("read", (time.perf_counter() - wall) * 1000.0, "ms")
    figure("read cpu", cpu_ms() - cpu, "ms")
    figure("options", sum(len(parser[s]) for s in parser.sections()), "")
    wall, cpu = time.perf_counter(), cpu_ms()
    with open(target, "w", encoding="utf-8") as f:
        parser.write(f)
    figure("write", (time.perf_counter() - wall) * 1000.0, "ms")
    figure("write cpu", cpu_ms() - cpu, "ms")
    figure("peak", resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, "MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
