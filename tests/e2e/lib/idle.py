#!/usr/bin/env python3
"""Idle, end to end: a built program on a pseudo-terminal is brought to each
of its waits and left there with no input; over a few seconds it must not
wake at all. Wake-ups are counted as the kernel counts them: voluntary plus
involuntary context switches in /proc/PID/status.

Usage: idle.py <build-dir>
"""

import os
import sys
import tempfile
import time

from faults import (CTRL_C, EVERY_WAIT, PAGE, Failure, Program, Setting,
                    program_on_a_terminal)

# What the program may do once its wait shows: finish drawing, and take the
# one short status wait that follows the drawing.
SETTLE = 0.5  # seconds
WATCHED = 5.0  # seconds left alone at the wait
# One wake-up from outside (a page fault served late, the scheduler moving
# the process); a poll loop at 20 a second gives a hundred, and even one
# timer a second gives five.
SLACK = 1
# A right-button press as xterm reports it (SGR encoding): the page's ESC.
RIGHT_PRESS = b"\x1b[<2;10;5M"


def context_switches(pid: int) -> int:
    with open(f"/proc/{pid}/status") as status:
        fields = dict(line.split(":", 1) for line in status if ":" in line)
    return (int(fields["voluntary_ctxt_switches"]) +
            int(fields["nonvoluntary_ctxt_switches"]))


def bring_to_wait(run: Program, wait) -> None:
    for typed, shown in wait.steps:
        if typed:
            run.type(typed)
        run.wait_for(shown)


def main() -> int:
    program = program_on_a_terminal(sys.argv[1])
    # Every wait at once, so that the watch is paid once.
    with tempfile.TemporaryDirectory(prefix="idle-", ignore_cleanup_errors=True) as scratch:
        runs = []
        failures = 0
        try:
            for number, wait in enumerate(EVERY_WAIT):
                own = os.path.join(scratch, str(number))
                os.mkdir(own)
                run = Program(program, own, Setting(args=wait.args))
                runs.append((wait, run))
                bring_to_wait(run, wait)
            time.sleep(SETTLE)
            for _, run in runs:
                run.drain()
            before = [context_switches(run.pid) for _, run in runs]
            time.sleep(WATCHED)
            after = [context_switches(run.pid) for _, run in runs]
            for (wait, run), start, end in zip(runs, before, after):
                if run.ended():
                    failures += 1
                    print(f"FAIL: {wait.name}: the program ended")
                elif end - start > SLACK:
                    failures += 1
                    print(f"FAIL: {wait.name}: {end - start} wake-ups in {WATCHED} s")
            # Asleep, each still answers input at once: the mouse at the
            # page, Ctrl-C elsewhere; both end the program.
            for wait, run in runs:
                run.type(RIGHT_PRESS if wait is PAGE else CTRL_C)
            for wait, run in runs:
                try:
                    run.wait_end()
                except Failure as failure:
                    failures += 1
                    print(f"FAIL: {wait.name}: {failure} after the input")
        except Failure as failure:
            failures += 1
            print(f"FAIL: {failure}")
        finally:
            for _, run in runs:
                run.close()
    if failures:
        print(f"idle: {failures} failed")
        return 1
    print("idle: no wake-ups at any wait")
    return 0


if __name__ == "__main__":
    sys.exit(main())
