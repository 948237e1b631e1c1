#!/usr/bin/env bash
# A slow link in a real terminal (tmux): the bytes of a key's sequence come
# apart, and what the program did not read never reaches the shell after it
# has ended. Usage: tmux_slowlink.sh <build-dir>
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

# After the program, the shell reads whatever the terminal still holds.
cat >"$scratch/run.sh" <<RUN
"$program"
echo "exit=\$?"
IFS= read -r -t 1 -n 64 rest
echo "rest=[\$rest]"
RUN
start_pane 80 25 "bash $scratch/run.sh"
wait_for "the status row" has pane "ESC:Exit"

# PgDn (ESC [ 6 ~) with 60 ms between its bytes is still PgDn: the page
# turns and the program goes on.
for byte in 1b 5b 36 7e; do
    tm send-keys -t sdd -H "$byte"
    sleep 0.06
done
wait_for "the split PgDn to turn the page" lacks pane "June 17"
sleep 0.3
lacks pane "exit=" || fail "the split PgDn ended the program"
has pane "ESC:Exit" || fail "the status row is gone after the split PgDn"

# Keys that come while the program is stopped are left unread when a signal
# ends it; they must not reach the shell.
pid=$(program_pid)
kill -STOP "$pid"
tm send-keys -t sdd "LEAKED"
sleep 0.2
kill -TERM "$pid"
kill -CONT "$pid"
wait_for "the program to end" has pane "rest=["
has pane "exit=143" || fail "the program did not end by SIGTERM"
has pane "rest=[]" || fail "input left unread reached the shell"

# Keys typed while the hard copy waits on a printer that takes nothing are
# left unread when the printer goes and the program ends the normal way
# (its "DOS Write Error." goes with the program's screen); they must not
# reach the shell either. The
# printer's pipe holds less than the hard copy, so the write waits.
mkfifo "$scratch/printer"
cat >"$scratch/printer.py" <<PRINTER
import fcntl, os, time
fd = os.open("$scratch/printer", os.O_RDONLY)
fcntl.fcntl(fd, fcntl.F_SETPIPE_SZ, 4096)
while not os.path.exists("$scratch/gone"):
    time.sleep(0.02)
os.close(fd)
PRINTER
cat >"$scratch/hardcopy.sh" <<RUN
python3 "$scratch/printer.py" &
"$program" /h 4>"$scratch/printer"
echo "exit=\$?"
IFS= read -r -t 1 -n 64 rest
echo "rest=[\$rest]"
RUN
# Once with mouse reporting (the end drops the input up to the terminal's
# answer) and once on a terminal without it (vt220), where only the flush at
# the end keeps the keys from the shell.
for term in "$terminal" vt220; do
    rm -f "$scratch/gone"
    start_pane 80 25 "export TERM=$term; bash $scratch/hardcopy.sh"
    wait_for "the printer's question ($term)" has pane "Printer ready?"
    tm send-keys -t sdd y
    # Long enough for the hard copy to fill the pipe and wait.
    sleep 0.5
    tm send-keys -t sdd "LEAKED"
    sleep 0.2
    lacks pane "exit=" || fail "the hard copy did not wait for the printer ($term)"
    touch "$scratch/gone"
    wait_for "the program to end ($term)" has pane "rest=["
    has pane "exit=0" || fail "the write error did not end the program the normal way ($term)"
    has pane "rest=[]" || fail "keys left unread at the normal end reached the shell ($term)"
done
echo "PASS: a slow link in tmux"
