#!/usr/bin/env bash
# Stops from outside in a real terminal (tmux): SIGTSTP, SIGTTIN and SIGTTOU
# give the terminal back to the shell as it was (mouse reporting off, the
# shell's screen, the cursor shown) and stop the program; fg takes the
# terminal again and redraws the whole screen. Ctrl-Z typed is a key.
# Usage: tmux_stops.sh <build-dir>
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

# A shell with job control.
start_shell 80 25 "exec bash --norc --noprofile -i"

state_of() { ps -o stat= -p "$1" | cut -c1; }
stopped() { [ "$(state_of "$pid")" = T ]; }
taken() { flag_is alternate_on 1 && flag_is mouse_all_flag 1 && flag_is cursor_flag 0; }
given_back() {
    flag_is alternate_on 0 && flag_is mouse_any_flag 0 && flag_is mouse_all_flag 0 &&
        flag_is cursor_flag 1
}
shows_page() { [ "$(pane)" = "$page" ]; }

tm send-keys -t sdd "$program" Enter
wait_for "the status row" has pane "ESC:Exit"
tm send-keys -t sdd PageDown
wait_for "PgDn to turn the page" lacks pane "June 17"
page=$(pane)
pid=$(program_pid)
for signal in TSTP TTIN TTOU; do
    kill -"$signal" "$pid"
    wait_for "SIG$signal to stop the program" stopped
    wait_for "SIG$signal to give the terminal back" given_back
    wait_for "the shell to report the stop" has pane "Stopped"
    tm send-keys -t sdd "fg" Enter
    wait_for "fg after SIG$signal to take the terminal again" taken
    wait_for "fg after SIG$signal to redraw the whole screen" shows_page
done

# Keys still work: Down scrolls one line.
scrolled() { [ "$(row pane 0)" = "$(printf '%s\n' "$page" | sed -n 2p)" ]; }
tm send-keys -t sdd Down
wait_for "Down after the stops" scrolled

# Ctrl-Z typed in the program is a key: nothing stops.
tm send-keys -t sdd C-z
sleep 0.3
[ "$(state_of "$pid")" != T ] || fail "Ctrl-Z typed stopped the program"
taken || fail "Ctrl-Z typed gave the terminal back"

tm send-keys -t sdd Escape
wait_for "the program to end" given_back

# With nobody else to take the terminal during the stop (a parent that only
# puts the program in the foreground and waits), its modes are the ones
# found at the start, and SIGCONT alone takes it again. The child puts itself
# in the foreground before it runs the program, so the program never starts
# in the background, however the two are scheduled.
cat >"$scratch/foreground.py" <<'PY'
import os, signal, sys
child = os.fork()
if child == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
while not os.WIFEXITED(os.waitpid(child, os.WUNTRACED)[1]):
    pass
PY
start_pane 80 25 "stty -g >$scratch/modes; python3 $scratch/foreground.py $program"
wait_for "the status row" has pane "ESC:Exit"
page=$(pane)
pid=$(program_pid)
modes() { stty -F "$(flag pane_tty)" -g; }
kill -TSTP "$pid"
wait_for "SIGTSTP to stop the program" stopped
wait_for "SIGTSTP to give the terminal back" given_back
[ "$(modes)" = "$(cat "$scratch/modes")" ] || fail "the modes during the stop are not the shell's"
kill -CONT "$pid"
wait_for "SIGCONT to take the terminal again" taken
wait_for "SIGCONT to redraw the whole screen" shows_page
[ "$(modes)" != "$(cat "$scratch/modes")" ] || fail "SIGCONT did not set the program's modes"
echo "PASS: stops in tmux"
