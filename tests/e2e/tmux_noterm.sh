#!/usr/bin/env bash
# No usable terminal type (TERM unset, dumb, or unknown to terminfo) on a real
# terminal (tmux): the first screen operation ends the program with one line
# on standard error and a non-zero status; what needs no screen still works,
# keys read raw: the usage text, and the hard copy's question answered by a
# single key. Usage: tmux_noterm.sh <build-dir>
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

# The pane with wrapped lines joined, so a long message is one line.
joined() { tm capture-pane -p -J -t sdd; }

# Each case: how TERM is set, and what the message says TERM holds.
while IFS='|' read -r setting holds; do
    rm -f "$scratch/print.txt"
    start_pane 80 25 "$setting; cd $scratch; $program; echo screen=\$?; $program /x; echo usage=\$?; $program /h 4>print.txt; echo copy=\$?; exec sleep 600"
    wait_for "the end at the first screen operation ($setting)" has pane "screen="
    has joined "$holds" || fail "($setting) the message does not say '$holds'"
    has joined "redirect standard input" || fail "($setting) the message names no remedy"
    [ "$(joined | grep -c "TERM")" -eq 1 ] || fail "($setting) not one line on standard error"
    lacks pane "screen=0" || fail "($setting) the exit status is 0"
    wait_for "the usage text ($setting)" has pane "usage=0"
    has pane "Unknown Parameter." || fail "($setting) no usage text"
    wait_for "the hard copy's question ($setting)" has pane "Printer ready? <y/n>:"
    tm send-keys -t sdd y
    wait_for "a single key to answer the question ($setting)" has pane "copy=0"
    grep -qE $'^\t+ +June 17' "$scratch/print.txt" || fail "($setting) nothing was printed"
    lacks pane "<y/n>: y" || fail "($setting) the key was echoed"
done <<CASES
unset TERM|TERM is not set
TERM=dumb; export TERM|TERM is "dumb"
TERM=nosuchterm; export TERM|TERM is "nosuchterm"
CASES
echo "PASS: no usable terminal type in tmux"
