#!/usr/bin/env python3
"""Faults from outside, end to end: a built program runs on a pseudo-terminal
(or headless, keys piped in) and is brought to one of its waits; then
something goes wrong around it: a signal, Ctrl-C typed, the terminal closed,
a full disk, a closed printer, a vanished current directory, a file size
limit. Every run must end (no hang, no spin), give the terminal back as it
found it, and report nothing as done that was not.

Usage: faults.py <build-dir>
"""

import dataclasses
import errno
import fcntl
import os
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
from typing import Callable, Optional

PROGRAM_NAME = "day17"
EXPORT_NAME = "DAY17.TXT"
TERM = "xterm-256color"
ROWS, COLUMNS = 25, 80
# Only keeps a broken run from hanging; a sound run answers at once.
PATIENCE = 5.0
SMALL_FILE_LIMIT = 4096  # bytes: the export and the print are larger

EXPORT_QUESTION = b'This will "Clone" a Text Copy of the file.  Do you wish to continue?'
PRINTER_QUESTION = b"Printer ready? <y/n>: "
WRITE_ERROR = b"DOS Write Error.\r\n"

# Keys as an xterm sends them, and as a redirected standard input holds them.
ESC = b"\x1b"
CTRL_C = b"\x03"
F1 = b"\x1bOP"
ALT_F = b"\x1bf"
ALT_H = b"\x1bh"
PIPED_ALT_F = b"\x00\x21"
PIPED_ALT_H = b"\x00\x23"

# The DEC private modes the program may switch, as the shell's terminal has
# them: mouse reporting off, the alternate screen left, the cursor shown.
MODES_GIVEN_BACK = {
    1000: "l", 1002: "l", 1003: "l", 1005: "l", 1006: "l", 1015: "l",
    47: "l", 1047: "l", 1049: "l",
    25: "h",
}
PRIVATE_MODE = re.compile(rb"\x1b\[\?([0-9;]+)([hl])")
ALTERNATE_SCREEN_OFF = re.compile(rb"\x1b\[\?(?:[0-9;]*;)?(?:1049|1047|47)(?:;[0-9;]*)?l")


class Failure(Exception):
    pass


# ---- Where the program runs ----

# Standard input and output: both the terminal; output to a file (the screen
# then goes to /dev/tty); keys piped in with the screen on the terminal; one
# of the two closed, the other the terminal; or no terminal at all.
TERMINAL = "terminal"
STDOUT_TO_FILE = "standard output a file"
KEYS_PIPED = "keys piped"
STDIN_CLOSED = "standard input closed"
STDOUT_CLOSED = "standard output closed"
HEADLESS = "headless"

# Descriptor 4: a file of the scratch directory, a full device, a pipe whose
# reader has gone, a pipe that nobody reads (a slow printer), or not open.
PRINTER_FILE, PRINTER_FULL_DEVICE, PRINTER_PIPE_GONE, PRINTER_SLOW, PRINTER_NONE = (
    "file", "/dev/full", "pipe without a reader", "pipe read by nobody", "closed")
F_SETPIPE_SZ = 1031  # fcntl's command that sets a pipe's capacity (Linux)
SLOW_PRINTER_CAPACITY = 4096  # bytes: the smallest pipe, far less than the print
LONGEST_PRINTED_LINE = 512  # bytes, TABs expanded, with room to spare


@dataclasses.dataclass
class Setting:
    """How the program is started: its arguments and streams, its printer
    (descriptor 4), whether the terminal is its controlling terminal, a file
    size limit, and what is made in its current directory beforehand."""
    args: tuple = ()
    streams: str = TERMINAL
    printer: str = PRINTER_FILE
    controlling: bool = True
    file_size_limit: Optional[int] = None
    prepare: Optional[Callable[[str], None]] = None


def stty(fd: int) -> str:
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, text=True,
                          check=True).stdout.strip()


class Program:
    """One run of the program in a scratch directory of its own; the test
    plays the terminal on the pseudo-terminal's master side."""

    def __init__(self, program: str, scratch: str, setting: Setting):
        self.cwd = os.path.join(scratch, "cwd")
        os.mkdir(self.cwd)
        if setting.prepare:
            setting.prepare(self.cwd)
        self.printer = None  # the file the print goes to, when it is one
        self.printer_reader = None  # the slow printer's end
        printer_fd = None
        if setting.printer == PRINTER_FILE:
            self.printer = os.path.join(scratch, "print.txt")
            printer_fd = os.open(self.printer, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        elif setting.printer == PRINTER_FULL_DEVICE:
            printer_fd = os.open("/dev/full", os.O_WRONLY)
        elif setting.printer == PRINTER_PIPE_GONE:
            reader, printer_fd = os.pipe()
            os.close(reader)
        elif setting.printer == PRINTER_SLOW:
            self.printer_reader, printer_fd = os.pipe()
            fcntl.fcntl(printer_fd, F_SETPIPE_SZ, SLOW_PRINTER_CAPACITY)
        self.stdout_path = os.path.join(scratch, "stdout.bin")
        self.stderr_path = os.path.join(scratch, "stderr.txt")
        self.output = bytearray()  # what the terminal received
        self.mark = 0  # where the next wait_for starts looking
        self.status = None
        self.master = self.slave = self.keys_pipe = None
        if setting.streams != HEADLESS:
            self.master, self.slave = os.openpty()
            size = struct.pack("HHHH", ROWS, COLUMNS, 0, 0)
            fcntl.ioctl(self.slave, termios.TIOCSWINSZ, size)
            self.modes_before = stty(self.slave)
        keys_in = None if setting.streams == STDIN_CLOSED else self.slave
        if setting.streams in (KEYS_PIPED, HEADLESS):
            keys_in, self.keys_pipe = os.pipe()
        stdout = None if setting.streams == STDOUT_CLOSED else self.slave
        if setting.streams in (STDOUT_TO_FILE, HEADLESS):
            stdout = os.open(self.stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        try:
            self.pid = spawn(program, setting, self.cwd, keys_in, stdout, printer_fd,
                             self.stderr_path)
        finally:
            for fd in (keys_in, stdout, printer_fd):
                if fd is not None and fd != self.slave:
                    os.close(fd)

    @property
    def terminal_open(self) -> bool:
        return self.master is not None

    # Reads what the terminal received, waiting at most timeout seconds.
    def pump(self, timeout: float) -> None:
        if not self.terminal_open:
            time.sleep(timeout)
            return
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                self.output += os.read(self.master, 65536)
            except OSError as error:
                if error.errno != errno.EIO:
                    raise

    # Waits until the screen shows text (past what the last wait found), or
    # until the step's own test holds.
    def wait_for(self, text) -> None:
        deadline = time.monotonic() + PATIENCE
        while True:
            ended = self.ended()
            if ended:
                self.drain()
            if callable(text):
                if text(self):
                    return
            else:
                found = self.output.find(text, self.mark)
                if found >= 0:
                    self.mark = found + len(text)
                    return
            if ended or time.monotonic() > deadline:
                raise Failure(f"never came to {getattr(text, '__name__', text)!r}; "
                              f"the end of what it showed:\n{bytes(self.output[-600:])!r}")
            self.pump(0.05)

    # The print is stuck: the slow printer's pipe is so full that the next
    # line cannot go in (it may be a few writes short of that, which it
    # cannot get past either).
    def printer_blocked(self) -> bool:
        waiting = struct.unpack("i", fcntl.ioctl(self.printer_reader, termios.FIONREAD,
                                                 struct.pack("i", 0)))[0]
        return waiting >= SLOW_PRINTER_CAPACITY - LONGEST_PRINTED_LINE

    # Takes whatever the terminal still holds.
    def drain(self) -> None:
        while self.terminal_open:
            received = len(self.output)
            self.pump(0.05)
            if len(self.output) == received:
                return

    # Keys where the program reads them: the terminal, or the pipe.
    def type(self, keys: bytes) -> None:
        os.write(self.keys_pipe if self.keys_pipe is not None else self.master, keys)

    def type_in_terminal(self, keys: bytes) -> None:
        os.write(self.master, keys)

    def end_keys(self) -> None:
        if self.keys_pipe is not None:
            os.close(self.keys_pipe)
            self.keys_pipe = None

    def signal(self, number: int) -> None:
        os.kill(self.pid, number)

    def close_terminal(self) -> None:
        os.close(self.master)
        os.close(self.slave)
        self.master = self.slave = None

    def remove_directory(self) -> None:
        shutil.rmtree(self.cwd)

    def ended(self) -> bool:
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = status
        return self.status is not None

    # Waits for the end, then takes the rest of what the terminal received.
    def wait_end(self) -> int:
        deadline = time.monotonic() + PATIENCE
        while not self.ended():
            if time.monotonic() > deadline:
                raise Failure("the program did not end")
            self.pump(0.02)
        self.drain()
        return self.status

    def stdout(self) -> bytes:
        with open(self.stdout_path, "rb") as f:
            return f.read()

    def stderr(self) -> str:
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def close(self) -> None:
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        self.end_keys()
        if self.terminal_open:
            self.close_terminal()
        if self.printer_reader is not None:
            os.close(self.printer_reader)


def environment() -> dict:
    return {"TERM": TERM, "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin", "HOME": "/"}


# Starts the program in cwd with the descriptors given as its standard input
# and output and its descriptor 4 (None: closed); the terminal among them
# becomes its controlling terminal when the setting says so. Returns once the
# program runs, so that cwd may go.
def spawn(program, setting, cwd, stdin, stdout, printer_fd, stderr_path) -> int:
    error_fd = os.open(stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    started_r, started_w = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.close(started_r)
            # Out of the way of the descriptors set up below.
            started_w = fcntl.fcntl(started_w, fcntl.F_DUPFD_CLOEXEC, 64)
            os.setsid()
            streams = ((0, stdin), (1, stdout), (2, error_fd))
            terminal = next((fd for _, fd in streams if fd is not None and os.isatty(fd)), None)
            if setting.controlling and terminal is not None:
                fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)
            for target, source in streams:
                if source is not None:
                    os.dup2(source, target)
            for target, source in streams:
                if source is None:
                    os.close(target)
            if printer_fd is not None:
                os.dup2(printer_fd, 4)
                os.set_inheritable(4, True)
            else:
                try:
                    os.close(4)  # whatever this process was given there
                except OSError:
                    pass
            # Python ignores these two; the program must meet the defaults.
            signal.signal(signal.SIGPIPE, signal.SIG_DFL)
            signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
            if setting.file_size_limit is not None:
                limit = setting.file_size_limit
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # signals that dump core
            os.chdir(cwd)
            os.execve(program, [program, *setting.args], environment())
        except BaseException:
            pass
        try:
            os.write(started_w, b"!")
        finally:
            os._exit(127)
    os.close(started_w)
    os.close(error_fd)
    # The pipe is close-on-exec: it ends empty once the program has started.
    failed = os.read(started_r, 1)
    os.close(started_r)
    if failed:
        os.waitpid(pid, 0)
        raise Failure(f"could not start {program}")
    return pid


# ---- The waits and how each is reached ----

@dataclasses.dataclass
class Wait:
    """A place where the program waits for the user: the switch it runs
    with, and the steps there (the keys typed, then the screen text that shows
    once they are taken, or a test of the run that holds then); the printer it
    needs, if a particular one."""
    name: str
    steps: tuple
    args: tuple = ()
    printer: Optional[str] = None

    def shown(self) -> bytes:
        return self.steps[-1][1]


PAGE = Wait("the page's key wait", ((b"", b"ESC:Exit"),))
PAGE_PROMPT = Wait("the page prompt", ((b"", b"ESC:Exit"), (b"1", b"Page:")))
FIND_PROMPT = Wait("the find prompt", ((b"", b"ESC:Exit"), (b"f", b"Find:")))
HELP_BOX = Wait("the help box", ((b"", b"ESC:Exit"), (F1, b"ESC: Return")))
EXPORT_ASKED = Wait("the export question",
                    ((b"", b"ESC:Exit"), (ALT_F, b"Do you wish to continue?")))
PRINT_ASKED = Wait("the print question", ((b"", b"ESC:Exit"), (ALT_H, b"Printer ready?")))
PAUSE = Wait("the pause mode's key wait", ((b"", b"Press Any Key"),), args=("/p",))
HARD_COPY_ASKED = Wait("the hard-copy question in line mode", ((b"", PRINTER_QUESTION),),
                       args=("/h",))
# Not a wait for the user: the print stuck in a write to a slow printer.
PRINTING = Wait("a print stuck on a slow printer",
                PRINT_ASKED.steps + ((b"y", Program.printer_blocked),), printer=PRINTER_SLOW)
HARD_COPYING = Wait("a hard copy stuck on a slow printer",
                    HARD_COPY_ASKED.steps + ((b"y", Program.printer_blocked),), args=("/h",),
                    printer=PRINTER_SLOW)

EVERY_WAIT = (PAGE, PAGE_PROMPT, FIND_PROMPT, HELP_BOX, EXPORT_ASKED, PRINT_ASKED, PAUSE,
              HARD_COPY_ASKED)
# The page's polling wait, the line editor's blocking read and a question in
# line mode: the three ways the program waits on the terminal.
TERMINAL_WAITS = (PAGE, PAGE_PROMPT, HARD_COPY_ASKED)


# ---- The faults ----

@dataclasses.dataclass
class Fault:
    name: str
    act: Callable[[Program], None]
    setting: Setting = dataclasses.field(default_factory=Setting)


def send(number: int) -> Callable[[Program], None]:
    return lambda run: run.signal(number)


def then_yes(first: Callable[[Program], None]) -> Callable[[Program], None]:
    def act(run: Program) -> None:
        first(run)
        run.type(b"y")
    return act


def nothing(run: Program) -> None:
    pass


def full_disk_export(cwd: str) -> None:
    os.symlink("/dev/full", os.path.join(cwd, EXPORT_NAME))


SIGTERM = Fault("SIGTERM", send(signal.SIGTERM))
SIGHUP = Fault("SIGHUP", send(signal.SIGHUP))
CTRL_C_TYPED = Fault("Ctrl-C typed", lambda run: run.type_in_terminal(CTRL_C))
TERMINAL_CLOSED = Fault("the terminal closed", Program.close_terminal)
# Not its controlling terminal: closing it sends no hang-up, only its reads
# and writes fail from then on.
TERMINAL_GONE = Fault("the terminal closed without a hang-up", Program.close_terminal,
                      Setting(controlling=False))


def close_terminal_then_escape(run: Program) -> None:
    run.close_terminal()
    run.type(ESC)


# With keys piped in, the program outlives its screen: ESC still ends it.
TERMINAL_GONE_THEN_ESC = Fault("the terminal closed without a hang-up, then ESC piped",
                               close_terminal_then_escape, Setting(controlling=False))

# Told yes, the export or print meets a disk or printer that cannot take it.
VANISHED_DIRECTORY = Fault("the current directory removed, then yes",
                           then_yes(Program.remove_directory))
FULL_DISK = Fault("a full disk, then yes", then_yes(nothing), Setting(prepare=full_disk_export))
FILE_SIZE_LIMIT = Fault("a file size limit, then yes", then_yes(nothing),
                        Setting(file_size_limit=SMALL_FILE_LIMIT))
PRINTER_CLOSED = Fault("descriptor 4 closed, then yes", then_yes(nothing),
                       Setting(printer=PRINTER_NONE))
PRINTER_FULL = Fault("a full printer, then yes", then_yes(nothing),
                     Setting(printer=PRINTER_FULL_DEVICE))
PRINTER_GONE = Fault("a printer pipe without a reader, then yes", then_yes(nothing),
                     Setting(printer=PRINTER_PIPE_GONE))

# The signals other than SIGTERM and SIGHUP whose default action ends a
# process, sent from outside.
OTHER_ENDING_SIGNALS = (signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
                        signal.SIGALRM, signal.SIGPOLL, signal.SIGPROF, signal.SIGVTALRM,
                        signal.SIGXCPU, signal.SIGSYS, signal.SIGTRAP)


# ---- What the end must be ----

@dataclasses.dataclass
class End:
    """How the run must end: killed by the signal, or exit code 0; the text
    the shell's screen must still show afterwards; whether the export or the
    print had begun (and may have left part of its text)."""
    killed_by: Optional[int] = None
    shows: Optional[bytes] = None
    wrote: bool = False
    never_shows: Optional[bytes] = None  # what must never reach the terminal


def killed_by(number: int) -> End:
    return End(killed_by=number)


# DOS's end on Ctrl-C: what the program last showed stays readable.
def ended_showing(wait: Wait) -> End:
    return End(shows=wait.shown())


WRITE_ERROR_SHOWN = End(shows=WRITE_ERROR.rstrip(), wrote=True)


def describe(status: int) -> str:
    if os.WIFSIGNALED(status):
        return f"killed by {signal.Signals(os.WTERMSIG(status)).name}"
    return f"exit code {os.WEXITSTATUS(status)}"


def check_status(status: int, end: End) -> None:
    if end.killed_by is not None:
        if not (os.WIFSIGNALED(status) and os.WTERMSIG(status) == end.killed_by):
            raise Failure(f"{describe(status)}, expected to be killed by "
                          f"{signal.Signals(end.killed_by).name}")
    elif not (os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0):
        raise Failure(f"{describe(status)}, expected exit code 0")


# The terminal as the shell had it: the same modes (stty -g), and every
# private mode the program switched put back.
def check_terminal_given_back(run: Program) -> None:
    modes_after = stty(run.slave)
    if modes_after != run.modes_before:
        raise Failure(f"terminal modes {modes_after}, expected {run.modes_before}")
    last = {}
    for match in PRIVATE_MODE.finditer(run.output):
        for number in match.group(1).split(b";"):
            if number:
                last[int(number)] = match.group(2).decode()
    for mode, state in last.items():
        expected = MODES_GIVEN_BACK.get(mode)
        if expected is not None and state != expected:
            raise Failure(f"private mode {mode} left {'set' if state == 'h' else 'reset'}")


# The shell's screen after the end: what follows the last leave of the
# alternate screen, its rows joined, so a text wrapped at column 80 is found.
def check_shows(run: Program, text: bytes) -> None:
    leaves = list(ALTERNATE_SCREEN_OFF.finditer(run.output))
    after = run.output[leaves[-1].end():] if leaves else run.output
    if text not in after.replace(b"\r\n", b""):
        raise Failure(f"the shell's screen does not show {text!r} after the end:\n"
                      f"{bytes(after[-600:])!r}")


# A run that ended before it was told yes left no export file and printed
# nothing.
def check_nothing_done(run: Program) -> None:
    if os.path.lexists(os.path.join(run.cwd, EXPORT_NAME)):
        raise Failure(f"{EXPORT_NAME} was made")
    if run.printer and os.path.getsize(run.printer) != 0:
        raise Failure("something was printed")


# ---- The cases ----

@dataclasses.dataclass
class Case:
    wait: Wait
    fault: Fault
    end: End
    streams: str = TERMINAL

    def name(self) -> str:
        where = "" if self.streams == TERMINAL else f" ({self.streams})"
        return f"{self.fault.name} at {self.wait.name}{where}"


CASES = (
    [Case(w, SIGTERM, killed_by(signal.SIGTERM)) for w in EVERY_WAIT]
    + [Case(w, CTRL_C_TYPED, ended_showing(w)) for w in EVERY_WAIT]
    # A hang-up with the terminal still there, and the terminal closed under
    # the program, with the hang-up and without it.
    + [Case(w, SIGHUP, killed_by(signal.SIGHUP)) for w in TERMINAL_WAITS]
    + [Case(w, TERMINAL_CLOSED, killed_by(signal.SIGHUP)) for w in TERMINAL_WAITS]
    + [Case(w, TERMINAL_GONE, End()) for w in TERMINAL_WAITS]
    + [Case(PAGE, Fault(signal.Signals(n).name, send(n)), killed_by(n))
       for n in OTHER_ENDING_SIGNALS]
    # The screen on /dev/tty while standard output goes to a file; keys piped
    # in while the screen is on the terminal, which then keeps its signals.
    + [Case(PAGE, SIGTERM, killed_by(signal.SIGTERM), STDOUT_TO_FILE),
       Case(PAGE, TERMINAL_CLOSED, killed_by(signal.SIGHUP), STDOUT_TO_FILE),
       Case(PAGE, SIGTERM, killed_by(signal.SIGTERM), KEYS_PIPED),
       Case(PAGE, CTRL_C_TYPED, killed_by(signal.SIGINT), KEYS_PIPED),
       Case(PAGE, TERMINAL_CLOSED, killed_by(signal.SIGHUP), KEYS_PIPED),
       Case(PAGE, TERMINAL_GONE_THEN_ESC, End(), KEYS_PIPED)]
    # A closed standard input is an input at its end; with standard output
    # closed, the question for it goes nowhere, not onto the screen.
    + [Case(PAGE, Fault("the end of its input", nothing), ended_showing(PAGE), STDIN_CLOSED),
       Case(PAGE, Fault("Alt-F, then ESC", lambda run: run.type(ALT_F + ESC)),
            End(never_shows=EXPORT_QUESTION), STDOUT_CLOSED)]
    + [Case(EXPORT_ASKED, f, WRITE_ERROR_SHOWN)
       for f in (VANISHED_DIRECTORY, FULL_DISK, FILE_SIZE_LIMIT)]
    + [Case(PRINT_ASKED, f, WRITE_ERROR_SHOWN)
       for f in (PRINTER_CLOSED, PRINTER_FULL, PRINTER_GONE, FILE_SIZE_LIMIT)]
    + [Case(HARD_COPY_ASKED, FILE_SIZE_LIMIT, WRITE_ERROR_SHOWN)]
    # Stuck in a write, the program is still given its end, and gives the
    # terminal back.
    + [Case(w, f, dataclasses.replace(end, wrote=True))
       for w in (PRINTING, HARD_COPYING)
       for f, end in ((SIGTERM, killed_by(signal.SIGTERM)),
                      (TERMINAL_CLOSED, killed_by(signal.SIGHUP)))]
)


def scratch_directory() -> tempfile.TemporaryDirectory:
    return tempfile.TemporaryDirectory(prefix="faults-", ignore_cleanup_errors=True)


def run_case(program: str, case: Case) -> None:
    setting = dataclasses.replace(case.fault.setting, args=case.wait.args, streams=case.streams)
    if case.wait.printer:
        setting.printer = case.wait.printer
    with scratch_directory() as scratch:
        run = Program(program, scratch, setting)
        try:
            check_case(run, case)
        except Failure as failure:
            stderr = run.stderr()
            raise Failure(str(failure) + (f"\nstandard error:\n{stderr}" if stderr else ""))
        finally:
            run.close()


def check_case(run: Program, case: Case) -> None:
    """Brings the run to the wait, lets the fault happen and checks the end."""
    for typed, shown in case.wait.steps:
        if typed:
            run.type(typed)
        run.wait_for(shown)
    case.fault.act(run)
    check_status(run.wait_end(), case.end)
    if run.terminal_open:
        check_terminal_given_back(run)
        if case.end.shows:
            check_shows(run, case.end.shows)
        if case.end.never_shows and case.end.never_shows in run.output:
            raise Failure(f"the terminal shows {case.end.never_shows!r}")
    if not case.end.wrote:
        check_nothing_done(run)


# ---- Headless: keys piped in, standard output a file ----

@dataclasses.dataclass
class HeadlessCase:
    """Keys piped to the program as the fault sets it up; its standard output
    must be exactly the question and the write error, its exit code 0."""
    fault: Fault
    keys: bytes
    expected: bytes
    args: tuple = ()


HEADLESS_CASES = (
    HeadlessCase(VANISHED_DIRECTORY, PIPED_ALT_F, EXPORT_QUESTION + WRITE_ERROR),
    HeadlessCase(FILE_SIZE_LIMIT, PIPED_ALT_F, EXPORT_QUESTION + WRITE_ERROR),
    HeadlessCase(FILE_SIZE_LIMIT, PIPED_ALT_H, PRINTER_QUESTION + WRITE_ERROR),
    HeadlessCase(FILE_SIZE_LIMIT, b"", PRINTER_QUESTION + WRITE_ERROR, args=("/h",)),
    HeadlessCase(PRINTER_GONE, b"", PRINTER_QUESTION + WRITE_ERROR, args=("/h",)),
)


def run_headless(program: str, case: HeadlessCase) -> None:
    setting = dataclasses.replace(case.fault.setting, args=case.args, streams=HEADLESS)
    with scratch_directory() as scratch:
        run = Program(program, scratch, setting)
        try:
            run.type(case.keys)
            case.fault.act(run)  # the yes comes last, once the fault is in place
            run.end_keys()
            check_status(run.wait_end(), End())
            if run.stdout() != case.expected:
                raise Failure(f"standard output {run.stdout()!r}, expected {case.expected!r}")
        finally:
            run.close()


# The program to run from the build folder given on the command line, or
# None when it is not there.
def program_of(build: str) -> Optional[str]:
    program = os.path.join(os.path.abspath(build), "bin", PROGRAM_NAME)
    if not os.access(program, os.X_OK):
        print(f"FAIL: no program at {program}")
        return None
    return program


# The exit status ctest reads as a skipped test.
SKIPPED = 77


# The program of the build folder, for cases that run it on a pseudo-terminal:
# without the program the run ends as failed, without pseudo-terminals as
# skipped.
def program_on_a_terminal(build: str) -> str:
    program = program_of(build)
    if program is None:
        sys.exit(1)
    try:
        for fd in os.openpty():
            os.close(fd)
    except OSError:
        print("SKIP: no pseudo-terminals here")
        sys.exit(SKIPPED)
    return program


def report(title: str, checks) -> int:
    """Runs each (name, check) in turn, says which failed and how; the exit
    status of the whole."""
    failures = 0
    for name, check in checks:
        try:
            check()
        except Failure as failure:
            failures += 1
            print(f"FAIL: {name}: {failure}")
    if failures:
        print(f"{title}: {failures} failed")
        return 1
    print(f"{title}: every case passed")
    return 0


def main() -> int:
    program = program_on_a_terminal(sys.argv[1])
    checks = [(case.name(), lambda case=case: run_case(program, case)) for case in CASES]
    checks += [(f"{case.fault.name} (headless)", lambda case=case: run_headless(program, case))
               for case in HEADLESS_CASES]
    return report("faults", checks)


if __name__ == "__main__":
    sys.exit(main())
