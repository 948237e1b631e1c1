#!/usr/bin/env bash
# A terminal without an alternate screen (TERM=linux, as on the Linux
# console) in tmux: when the program ends without clearing its screen (Ctrl-C,
# a signal), every row it showed stays readable, the bottom one too, and the
# shell's output comes on a fresh line.
# Usage: tmux_noalternate.sh <build-dir>
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"
infocmp linux >/dev/null 2>&1 || { echo "SKIP: no terminfo entry for linux"; exit 77; }

# The row below the one that shows the text, which must be the shell's first
# line after the end: sh's report of the signal, or the exit status.
row_below() { pane | grep -A1 -F -- "$1" | sed -n 2p; }

# Each case: the keys that bring the program to its wait, the text the
# bottom row shows there, and the end: Ctrl-C typed or a signal sent.
while IFS='|' read -r keys bottom end; do
    start_pane 80 25 "TERM=linux; export TERM; $program; echo exit=\$?; exec sleep 600"
    wait_for "the status row" has pane "ESC:Exit"
    [ -z "$keys" ] || tm send-keys -t sdd "$keys"
    wait_for "the bottom row to read '$bottom'" has pane "$bottom"
    case "$end" in
        C-c) tm send-keys -t sdd C-c ;;
        *) kill -"$end" "$(program_pid)" ;;
    esac
    wait_for "$end to end the program" has pane "exit="
    flag_is alternate_on 0 || fail "an alternate screen was used"
    has pane "$bottom" || fail "after $end the bottom row '$bottom' is gone"
    below=$(row_below "$bottom")
    [[ "$below" =~ ^(exit=[0-9]+|Terminated)$ ]] ||
        fail "after $end the row below '$bottom' reads '$below', not the shell's"
    # The top row may have scrolled into the history.
    tm capture-pane -p -S - -t sdd | grep -qE '^ +June 17$' || fail "the top row is gone"
done <<CASES
|$status_row|C-c
1|Page:|C-c
|$status_row|TERM
CASES
echo "PASS: no alternate screen in tmux"
