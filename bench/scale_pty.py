#!/usr/bin/env python3
"""The scale case: the program of the largest document (bench/scaleimage.cpp)
on an 80 x 25 pseudo-terminal. From its first page: End, a search for the
one "z" (which wraps round to a line above the last page), F2 through every
heading, and Home; the processor time of each step as terminal_pty.py counts
it, medians over REPETITIONS runs, F2 the slowest of its presses.

Prints one line of JSON.

Usage: scale_pty.py REPETITIONS PROGRAM"""
import json
import os
import sys

from terminal_pty import Program, median

END = b"\x1b[F"
HOME = b"\x1b[H"
F2 = b"\x1bOQ"
FIND = b"F"
ENTER = b"\r"
ESC = b"\x1b"
HEADINGS = 4  # the first line, a third, two thirds and the last line


def scale_run(argv):
    program = Program(argv)
    first, _ = program.settle(None)
    run = {"first_screen": first, "end": program.answer(END, None)[0]}
    os.write(program.fd, FIND + b"z")
    program.settle(None)
    run["search"] = program.answer(ENTER, None)[0]
    presses = [program.answer(F2, None)[0] for _ in range(HEADINGS)]
    run["f2"] = None if None in presses else max(presses)
    run["home"] = program.answer(HOME, None)[0]
    program.quit(ESC)
    return run


def main():
    repetitions = max(int(sys.argv[1]), 1)
    runs = [scale_run(sys.argv[2:]) for _ in range(repetitions)]
    result = {step: median([run[step] for run in runs]) for step in runs[0]}
    result["repetitions"] = repetitions
    print(json.dumps(result), flush=True)


if __name__ == "__main__":
    main()
