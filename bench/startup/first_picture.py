#!/usr/bin/env python3
"""first_picture.py: the start-up benchmark's stopwatch (scripts/bench-startup).

Launches each command in turn, ROUNDS times: the milliseconds from just before
the launch to the first picture the program reports on its standard error
("NAME: first picture at NS ns", NS on the monotonic clock), the program
ended then. With --cold the page cache is dropped before each launch, so that
every library and data file is read from the disk again. Prints one line per
command: median, min and max, and the median of the ratio to the first
command, launch by launch.

usage: first_picture.py [--cold] ROUNDS NAME=COMMAND... (COMMAND split on spaces)
"""
import os
import re
import select
import statistics
import subprocess
import sys
import time


def drop_caches():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def first_picture(name, command):
    env = dict(os.environ, YUNMIRA_STARTUP_LOG="1")
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    child = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    pattern = re.compile(re.escape(name).encode() + rb": first picture at (\d+) ns")
    seen, text, deadline = None, b"", time.monotonic() + 30
    while seen is None and time.monotonic() < deadline:
        ready, _, _ = select.select([child.stderr], [], [], 0.5)
        if not ready:
            if child.poll() is not None:
                break
            continue
        chunk = os.read(child.stderr.fileno(), 65536)
        if not chunk:
            break
        text += chunk
        found = pattern.search(text)
        if found:
            seen = int(found.group(1))
    child.kill()
    child.wait()
    if seen is None:
        sys.exit(f"{name} showed no picture: {text.decode(errors='replace')[-400:]}")
    return (seen - start) / 1e6


def main():
    args = sys.argv[1:]
    cold = args[:1] == ["--cold"]
    if cold:
        args = args[1:]
    rounds = int(args[0])
    programs = [a.split("=", 1) for a in args[1:]]
    times = {name: [] for name, _ in programs}
    for _ in range(rounds):
        for name, command in programs:
            if cold:
                drop_caches()
            times[name].append(first_picture(name.split(":")[0], command.split()))
    first = programs[0][0]
    for name, _ in programs:
        t = times[name]
        ratio = statistics.median(a / b for a, b in zip(t, times[first]))
        print(f"{name:24} median {statistics.median(t):7.1f} ms  min {min(t):7.1f}  "
              f"max {max(t):7.1f}  x{ratio:.2f} of {first}")


main()
