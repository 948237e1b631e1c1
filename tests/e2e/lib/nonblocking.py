#!/usr/bin/env python3
"""Writes that must neither block for good nor stop short, headless (keys
piped in, standard output a file): the export onto a FIFO named DAY17.TXT
with no reader and with a slow one, and the print and the hard copy to a
printer (descriptor 4) that is a non-blocking pipe read slowly.

Usage: nonblocking.py <build-dir>
"""

import fcntl
import os
import subprocess
import sys
import tempfile
import time

from faults import EXPORT_NAME, EXPORT_QUESTION, F_SETPIPE_SZ, PRINTER_QUESTION, WRITE_ERROR
from faults import Failure, environment, program_of, report

# Only keeps a broken run from hanging; a sound run ends at once.
PATIENCE = 10.0  # seconds
EXPORT_KEYS = b"\x00\x21y\x1b"  # Alt-F, yes, ESC
PRINT_KEYS = b"\x00\x23y\x1b"  # Alt-H, yes, ESC
CAPACITY = 4096  # bytes: the smallest pipe, far less than the text
SIP = 512  # bytes the slow reader takes at a time
PAUSE = 0.005  # seconds between its reads


# Runs the program in cwd with the keys piped in and the printer (a
# descriptor of this process, or None: closed); while it runs, and after, feed
# is called until it takes nothing more. Returns the exit code and standard
# output.
def run(program, cwd, keys, args=(), printer=None, feed=lambda: False):
    redirect = '4>&"$PRINTER"' if printer is not None else "4>&-"
    env = dict(environment(), PRINTER=str(printer))
    command = ["bash", "-c", f'exec "$0" "$@" {redirect}', program, *args]
    with open(os.path.join(cwd, "stdout.bin"), "wb") as stdout:
        child = subprocess.Popen(command, cwd=cwd, stdin=subprocess.PIPE, stdout=stdout,
                                 env=env, pass_fds=() if printer is None else (printer,))
        child.stdin.write(keys)
        child.stdin.close()
        deadline = time.monotonic() + PATIENCE
        while child.poll() is None:
            if time.monotonic() > deadline:
                child.kill()
                child.wait()
                raise Failure("the program hung")
            feed()
            time.sleep(PAUSE)
        while feed():
            pass
    with open(os.path.join(cwd, "stdout.bin"), "rb") as f:
        return child.returncode, f.read()


# Reads a non-blocking descriptor a little at a time into got; true when it
# took something.
def slow_reader(fd, got):
    def feed():
        try:
            chunk = os.read(fd, SIP)
        except BlockingIOError:
            return False
        got.extend(chunk)
        return bool(chunk)
    return feed


def expected_export(program, scratch):
    cwd = os.path.join(scratch, "regular")
    os.mkdir(cwd)
    status, _ = run(program, cwd, EXPORT_KEYS)
    if status != 0:
        raise Failure(f"the export into a regular file: exit code {status}")
    with open(os.path.join(cwd, EXPORT_NAME), "rb") as f:
        return f.read()


def fifo_in(scratch, name):
    cwd = os.path.join(scratch, name)
    os.mkdir(cwd)
    os.mkfifo(os.path.join(cwd, EXPORT_NAME))
    return cwd


# Nobody reads the FIFO: the create fails as any failed create does.
def export_to_fifo_without_reader(program, scratch, expected):
    cwd = fifo_in(scratch, "unread")
    status, stdout = run(program, cwd, EXPORT_KEYS)
    if status != 0 or stdout != EXPORT_QUESTION + WRITE_ERROR:
        raise Failure(f"exit code {status}, standard output {stdout!r}; expected 0 and "
                      f"the question with the write error")


# A slow reader gets the whole export.
def export_to_fifo_with_reader(program, scratch, expected):
    cwd = fifo_in(scratch, "read")
    reader = os.open(os.path.join(cwd, EXPORT_NAME), os.O_RDONLY | os.O_NONBLOCK)
    try:
        fcntl.fcntl(reader, F_SETPIPE_SZ, CAPACITY)
        got = bytearray()
        status, stdout = run(program, cwd, EXPORT_KEYS, feed=slow_reader(reader, got))
    finally:
        os.close(reader)
    if status != 0 or stdout != EXPORT_QUESTION:
        raise Failure(f"exit code {status}, standard output {stdout!r}")
    if bytes(got) != expected:
        raise Failure(f"the reader got {len(got)} bytes, not the {len(expected)} of the export")


# A printer pipe that is non-blocking and full while its reader is slow: the
# print waits for room and goes on, whole.
def printed_to_slow_nonblocking_pipe(keys, args, question, expected_of):
    def case(program, scratch, expected):
        cwd = os.path.join(scratch, "printer" + "".join(args))
        os.mkdir(cwd)
        reader, writer = os.pipe()
        try:
            fcntl.fcntl(writer, F_SETPIPE_SZ, CAPACITY)
            os.set_blocking(reader, False)
            os.set_blocking(writer, False)
            got = bytearray()
            status, stdout = run(program, cwd, keys, args, writer, slow_reader(reader, got))
        finally:
            os.close(reader)
            os.close(writer)
        if status != 0 or stdout != question:
            raise Failure(f"exit code {status}, standard output {stdout!r}")
        want = expected_of(program, scratch, expected)
        if bytes(got) != want:
            raise Failure(f"the printer got {len(got)} of {len(want)} bytes")
    return case


# The hard copy to a printer that is a regular file.
def hard_copy(program, scratch, expected):
    cwd = os.path.join(scratch, "hard-copy")
    os.mkdir(cwd)
    with open(os.path.join(cwd, "printer.bin"), "wb") as printer:
        status, _ = run(program, cwd, b"y", ("/h",), printer.fileno())
    if status != 0:
        raise Failure(f"the hard copy to a file: exit code {status}")
    with open(os.path.join(cwd, "printer.bin"), "rb") as f:
        return f.read()


CASES = (
    ("an export onto a FIFO nobody reads", export_to_fifo_without_reader),
    ("an export onto a FIFO read slowly", export_to_fifo_with_reader),
    ("a print to a slow non-blocking printer pipe",
     printed_to_slow_nonblocking_pipe(PRINT_KEYS, (), PRINTER_QUESTION,
                                      lambda program, scratch, expected: expected)),
    ("a hard copy to a slow non-blocking printer pipe",
     printed_to_slow_nonblocking_pipe(b"y", ("/h",), PRINTER_QUESTION, hard_copy)),
)


def main() -> int:
    program = program_of(sys.argv[1])
    if program is None:
        return 1
    with tempfile.TemporaryDirectory(prefix="nonblocking-") as scratch:
        expected = expected_export(program, scratch)
        return report("nonblocking", [
            (name, lambda case=case: case(program, scratch, expected)) for name, case in CASES])


if __name__ == "__main__":
    sys.exit(main())
