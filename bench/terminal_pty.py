#!/usr/bin/env python3
"""Runs full-screen programs that show the same text on an 80 x 25
pseudo-terminal and measures what each of them costs the machine, as the
kernel counts it for the process:

- processor time (the first field of /proc/PID/schedstat) to the first
  screen, for each PgDn and PgUp, and for one search (from the Enter that
  ends the search text);
- write calls (syscw of /proc/PID/io) and bytes sent for each PgDn and PgUp;
- the peak resident memory (VmHWM of /proc/PID/status) after those keys;
- the wake-ups at the key wait (voluntary and involuntary context switches
  of /proc/PID/status) over an idle stretch, per second.

A program is started with posix_spawn straight into its own session on the
terminal, so that none of its time is this script's. A screen counts as shown
once the model of the terminal (screen.py) shows the expected lines and the
program has then been silent for a short quiet time; a key's processor time
is the one the process had used when its last byte came (what it then spends
at the key wait is the idle stretch's figure). Each program runs REPETITIONS
times from its start, the programs taking turns; the figures are medians. The
idle stretch runs for all programs at once, after the timed runs.

Prints one line of JSON per program.

Usage: terminal_pty.py TEXT_FILE IDLE_SECONDS REPETITIONS NAME:QUIT:FIND:ARGV...
(QUIT and FIND are the keys that end the program and open its search, in
Python string-escape form; ARGV words are split by blanks)."""
import collections
import fcntl
import json
import os
import re
import select
import signal
import statistics
import struct
import sys
import termios
import time

from screen import Screen

ROWS, COLUMNS = 25, 80
PAGE_ROWS = ROWS - 1  # both programs page by the rows above their status line
PAGE_DOWN = b"\x1b[6~"  # xterm's PgDn
PAGE_UP = b"\x1b[5~"  # xterm's PgUp
PAGES = 4  # PgDn this many times from the first page, then PgUp as often
ENTER = b"\r"
QUIET = 0.2  # seconds of silence after which a screen is complete
PATIENCE = 10.0  # seconds before a screen that never comes counts as missed
SEARCH_WORD = re.compile(r"[A-Za-z]{6,12}")  # within the 12 characters day17 takes


def status_fields(pid):
    with open(f"/proc/{pid}/status") as f:
        return {k: v.strip() for k, v in (line.split(":", 1) for line in f)}


class Program:
    """One run of a program on its own pseudo-terminal."""

    def __init__(self, argv):
        self.fd, terminal = os.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        name = os.ttyname(terminal)
        # Opened anew after setsid, the terminal becomes the controlling one.
        actions = [(os.POSIX_SPAWN_CLOSE, self.fd), (os.POSIX_SPAWN_CLOSE, terminal),
                   (os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        self.pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions, setsid=True)
        os.close(terminal)
        self.screen = Screen(ROWS, COLUMNS)
        self.ended = False

    def settle(self, wanted):
        """Reads until the screen shows `wanted` (None: anything at all) and
        the program has been quiet; gives the processor seconds the process
        had used when the last byte came, and the byte count (None for the
        time when the screen never showed it)."""
        count, cpu, seen = 0, None, False
        give_up = time.monotonic() + PATIENCE
        while True:
            left = give_up - time.monotonic()
            if left <= 0:
                return (cpu if seen else None), count
            ready, _, _ = select.select([self.fd], [], [], min(QUIET, left) if seen else left)
            if not ready:
                if seen:
                    return cpu, count
                continue
            data = self.read()
            if not data:
                return (cpu if seen else None), count
            cpu = self.cpu_seconds()
            count += len(data)
            self.screen.feed(data)
            seen = wanted is None or self.screen.shows(wanted)

    def answer(self, keys, wanted):
        """Sends the keys; gives the processor seconds, write calls and bytes
        that answer them."""
        cpu, writes = self.cpu_seconds(), self.write_calls()
        os.write(self.fd, keys)
        done, count = self.settle(wanted)
        return (None if done is None else done - cpu), self.write_calls() - writes, count

    def read(self):
        try:
            return os.read(self.fd, 65536)
        except OSError:  # the program has gone: the terminal reports EIO
            self.ended = True
            return b""

    def take(self):
        """What the program has written, once the terminal has some."""
        data = self.read()
        self.screen.feed(data)
        self.ended = self.ended or not data

    def drain(self, seconds):
        end = time.monotonic() + seconds
        while not self.ended and (left := end - time.monotonic()) > 0:
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                self.take()

    def cpu_seconds(self):
        """The processor time the process has used (its threads included)."""
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9

    def write_calls(self):
        with open(f"/proc/{self.pid}/io") as f:
            return int(dict(line.split(":", 1) for line in f)["syscw"])

    def wake_ups(self):
        fields = status_fields(self.pid)
        return int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])

    def peak_kib(self):
        """VmHWM: not wait4's figure, which would count this script."""
        return int(status_fields(self.pid)["VmHWM"].split()[0])

    def quit(self, keys):
        os.write(self.fd, keys)
        self.drain(PATIENCE)
        if not self.ended:
            os.kill(self.pid, signal.SIGKILL)  # it would not end; its status tells
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return status


class Text:
    """The day's text as the export file holds it, and what each step should
    bring to the screen."""

    def __init__(self, path):
        with open(path, "rb") as f:
            raw = f.read().decode("latin-1")
        # The 00h before a chapter name shows as a blank in day17 and as ^@ in
        # less: compare what follows it.
        self.lines = [line.replace("\0", " ").strip() for line in raw.split("\r\n")]
        self.word, self.found_line = self._search_word()

    def page(self, first_line):
        """The rows of the page whose top line is first_line, as (row, text)."""
        lines = self.lines[first_line:first_line + PAGE_ROWS]
        return [(row, text) for row, text in enumerate(lines) if text]

    def _search_word(self):
        """A word that occurs once in the text (ignoring case), as late as
        possible and past the first two pages: the search must read far, and
        both programs find the same line."""
        whole = "\n".join(self.lines).lower()
        for number in range(len(self.lines) - 1, 2 * PAGE_ROWS - 1, -1):
            for word in reversed(SEARCH_WORD.findall(self.lines[number])):
                if whole.count(word.lower()) == 1:
                    return word, self.lines[number]
        raise SystemExit("no word occurs once past the first two pages")


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def timed_run(argv, find_key, text, misses):
    """The first screen, PgDn and PgUp PAGES times each, one search; the
    program is left at its key wait. Gives the run's figures, each a list."""
    program = Program(argv)
    run = collections.defaultdict(list)
    cpu, count = program.settle(text.page(0))
    run["first_screen_cpu"].append(cpu)
    steps = [(PAGE_DOWN, page) for page in range(1, PAGES + 1)]
    steps += [(PAGE_UP, page) for page in range(PAGES - 1, -1, -1)]
    for keys, page in steps:
        cpu, writes, count = program.answer(keys, text.page(page * PAGE_ROWS))
        if cpu is None:
            misses.add("PgDn" if keys == PAGE_DOWN else "PgUp")
        run["key_cpu"].append(cpu)
        run["key_writes"].append(writes)
        run["key_bytes"].append(count)
    os.write(program.fd, find_key + text.word.encode())
    program.settle([(ROWS - 1, text.word)])
    cpu, _, _ = program.answer(ENTER, [(None, text.found_line)])
    run["search_cpu"].append(cpu)
    run["peak_kib"].append(program.peak_kib())
    if None in run["first_screen_cpu"] or cpu is None:
        misses.add("first screen or search")
        sys.stderr.write(f"{argv[0]}: the screen never showed what it should:\n")
        sys.stderr.write("\n".join(program.screen.text()) + "\n")
    return program, run


def summary(name, runs, misses):
    result = {"name": name, "repetitions": len(runs), "misses": sorted(misses)}
    for figure in runs[0]:
        values = [v for run in runs for v in run[figure]]
        result[figure] = median(values)
    return result


# One program measured: its name, the keys that end it, the key that opens
# its search, and its command line.
Contender = collections.namedtuple("Contender", "name quit_keys find_key argv")


def measure(contenders, text, repetitions):
    """The timed runs, the programs taking turns so that a change in the
    machine's load falls on all of them alike; the last run of each is left
    waiting for a key."""
    runs = [[] for _ in contenders]
    misses = [set() for _ in contenders]
    programs = [None] * len(contenders)
    for _ in range(repetitions):
        for i, contender in enumerate(contenders):
            if programs[i] is not None:
                programs[i].quit(contender.quit_keys)
            programs[i], run = timed_run(contender.argv, contender.find_key, text, misses[i])
            runs[i].append(run)
    results = [summary(c.name, r, m) for c, r, m in zip(contenders, runs, misses)]
    return programs, results


def idle(programs, seconds):
    """The wake-ups per second and the share of a core each program takes
    while all wait for a key."""
    start_wake_ups = [p.wake_ups() for p in programs]
    start_cpu = [p.cpu_seconds() for p in programs]
    start = time.monotonic()
    end = start + seconds
    while (left := end - time.monotonic()) > 0:
        live = [p for p in programs if not p.ended]
        ready, _, _ = select.select([p.fd for p in live], [], [], left)
        for p in live:
            if p.fd in ready:
                p.take()
    elapsed = time.monotonic() - start
    return [((p.wake_ups() - w) / elapsed, 100.0 * (p.cpu_seconds() - c) / elapsed)
            for p, w, c in zip(programs, start_wake_ups, start_cpu)]


def unescape(keys):
    return keys.encode().decode("unicode_escape").encode("latin-1")


def main():
    text = Text(sys.argv[1])
    idle_seconds = float(sys.argv[2])
    repetitions = max(int(sys.argv[3]), 1)
    contenders = []
    for argument in sys.argv[4:]:
        name, quit_keys, find_key, command = argument.split(":", 3)
        contenders.append(
            Contender(name, unescape(quit_keys), unescape(find_key), command.split(" ")))
    programs, results = measure(contenders, text, repetitions)
    for result, (wake_ups, percent) in zip(results, idle(programs, idle_seconds)):
        result["idle_wake_ups"] = wake_ups
        result["idle_cpu_percent"] = percent
    for result, program, contender in zip(results, programs, contenders):
        result["exit_status"] = program.quit(contender.quit_keys)
        result["search_word"] = text.word
        print(json.dumps(result), flush=True)


if __name__ == "__main__":
    main()
