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
echo "PASS: a slow link in tmux"
