#!/usr/bin/env python3
"""Runs full-screen programs on an 80 x 25 pseudo-terminal and measures each:
the processor time it takes while it waits for a key, the bytes it sends to the
terminal for one PgDn, and its peak memory. Prints one line of JSON per program.

Usage: terminal_pty.py IDLE_SECONDS NAME:QUIT_KEYS:ARGV... [NAME:QUIT_KEYS:ARGV...]
(QUIT_KEYS and ARGV in Python string-escape form, ARGV words split by blanks)."""
import fcntl
import json
import os
import pty
import select
import struct
import sys
import termios
import time

ROWS, COLUMNS = 25, 80
PAGE_DOWN = b"\x1b[6~"  # xterm's PgDn
QUIET = 0.5  # a screen is complete once the program has been silent this long


def spawn(argv):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        os.execvp(argv[0], argv)
    return pid, fd


def read_for(fd, seconds=None, quiet=QUIET):
    """What the program writes, until it has been quiet for `quiet` seconds
    (or, with `seconds`, for that long in all)."""
    out = b""
    end = None if seconds is None else time.monotonic() + seconds
    while True:
        wait = quiet if end is None else max(end - time.monotonic(), 0)
        if end is not None and wait == 0:
            return out
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            if end is None:
                return out
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            return out
        if not data:
            return out
        out += data


def cpu_seconds(pid):
    """The processor time the process has used (its threads included)."""
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def peak_kib(pid):
    """The peak resident memory of the program since it started (VmHWM; the
    wait4 figure would count the Python process it was forked from)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def measure(name, quit_keys, argv, idle_seconds):
    pid, fd = spawn(argv)
    read_for(fd)
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    read_for(fd, seconds=idle_seconds)
    idle_cpu = (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)
    os.write(fd, PAGE_DOWN)
    page = read_for(fd)
    peak = peak_kib(pid)
    os.write(fd, quit_keys)
    read_for(fd, seconds=5)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return {
        "name": name,
        "idle_cpu_percent": 100.0 * idle_cpu,
        "page_down_bytes": len(page),
        "peak_kib": peak,
        "exit_status": status,
    }


def main():
    idle_seconds = float(sys.argv[1])
    for program in sys.argv[2:]:
        name, quit_keys, command = program.split(":", 2)
        quit_bytes = quit_keys.encode().decode("unicode_escape").encode("latin-1")
        print(json.dumps(measure(name, quit_bytes, command.split(" "), idle_seconds)), flush=True)


if __name__ == "__main__":
    main()
