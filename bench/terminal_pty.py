#!/usr/bin/env python3
"""Runs full-screen programs that show the same text on an 80 x 25
pseudo-terminal and measures each of them the same way:

- start-up: from the fork until the first page stands on the screen;
- one PgDn, and one search (from the Enter that ends the search text): from
  the key sent until the screen shows what it should;
- the bytes sent to the terminal for the first page, the PgDn and the search;
- the peak resident memory (VmHWM), and the anonymous memory after the
  search;
- the processor time of an idle stretch at the key wait.

A screen counts as shown once the model of the terminal (screen.py) shows
the expected lines and the program has then been silent for a short quiet
time; the time taken is that of the last byte before the silence. Each
program runs REPETITIONS times from its start, the programs taking turns;
times and memory are medians. The idle stretch runs for all programs at
once, after the timed runs.

Prints one line of JSON per program.

Usage: terminal_pty.py TEXT_FILE IDLE_SECONDS REPETITIONS NAME:QUIT:FIND:ARGV...
(QUIT and FIND are the keys that end the program and open its search, in
Python string-escape form; ARGV words are split by blanks)."""
import collections
import fcntl
import json
import os
import pty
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
ENTER = b"\r"
QUIET = 0.2  # seconds of silence after which a screen is complete
PATIENCE = 10.0  # seconds before a screen that never comes counts as missed
SEARCH_WORD = re.compile(r"[A-Za-z]{6,12}")  # within the 12 characters day17 takes


class Program:
    """One run of a program on its own pseudo-terminal."""

    def __init__(self, argv):
        self.started = time.perf_counter()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.execvp(argv[0], argv)
            finally:
                os._exit(127)  # not started: the benchmark must not go on in the child
        self.screen = Screen(ROWS, COLUMNS)
        self.ended = False

    def settle(self, wanted, since):
        """Reads until the screen shows `wanted` and the program has been quiet;
        gives the seconds from `since` to the last byte, and the byte count
        (None for the time when the screen never showed it, or never fell
        quiet)."""
        count, last, seen = 0, since, False
        give_up = time.perf_counter() + PATIENCE
        while True:
            left = give_up - time.perf_counter()
            if left <= 0:
                return None, count
            ready, _, _ = select.select([self.fd], [], [], min(QUIET, left) if seen else left)
            if not ready:
                if seen:
                    return last - since, count
                continue
            data = self.read()
            if not data:
                return (last - since if seen else None), count
            last = time.perf_counter()
            count += len(data)
            self.screen.feed(data)
            seen = seen or self.screen.shows(wanted)
            if seen and not self.screen.shows(wanted):
                seen = False  # drawn over again: wait for it anew

    def send(self, keys, wanted):
        sent = time.perf_counter()
        os.write(self.fd, keys)
        return self.settle(wanted, sent)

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

    def memory_kib(self):
        """The peak resident memory (VmHWM: not wait4's figure, which would
        count the Python process it was forked from), and the anonymous
        memory (RssAnon: heap, stack and written data, no file pages), which
        does not depend on what else maps the same libraries."""
        with open(f"/proc/{self.pid}/status") as f:
            status = dict(line.split(":", 1) for line in f)
        return int(status["VmHWM"].split()[0]), int(status["RssAnon"].split()[0])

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
    """Start-up, one PgDn, one search; the program is left at its key wait."""
    program = Program(argv)
    run = {}
    run["startup"], run["first_page_bytes"] = program.settle(text.page(0), program.started)
    run["page_down"], run["page_down_bytes"] = program.send(PAGE_DOWN, text.page(PAGE_ROWS))
    program.send(find_key + text.word.encode(), [(ROWS - 1, text.word)])
    run["search"], run["search_bytes"] = program.send(ENTER, [(None, text.found_line)])
    run["peak_kib"], run["anonymous_kib"] = program.memory_kib()
    for step in ("startup", "page_down", "search"):
        if run[step] is None:
            misses.add(step)
            sys.stderr.write(f"{argv[0]}: {step}: the screen never showed what it should:\n")
            sys.stderr.write("\n".join(program.screen.text()) + "\n")
    return program, run


def summary(name, runs, misses):
    result = {"name": name, "repetitions": len(runs), "misses": sorted(misses)}
    for key in runs[0]:
        value = median([run[key] for run in runs])
        timed = key in ("startup", "page_down", "search")
        result[key] = value * 1000 if timed and value is not None else value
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


def idle_cpu_percent(programs, seconds):
    """The processor time each program takes while all wait for a key."""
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
    return [100.0 * (p.cpu_seconds() - c) / elapsed for p, c in zip(programs, start_cpu)]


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
    for result, percent in zip(results, idle_cpu_percent(programs, idle_seconds)):
        result["idle_cpu_percent"] = percent
    for result, program, contender in zip(results, programs, contenders):
        result["exit_status"] = program.quit(contender.quit_keys)
        result["search_word"] = text.word
        print(json.dumps(result), flush=True)


if __name__ == "__main__":
    main()
