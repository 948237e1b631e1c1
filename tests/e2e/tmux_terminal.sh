#!/usr/bin/env bash
# The terminal front end in a real terminal: day17 in an 80 x 25 tmux pane,
# driven by keys and a mouse wheel notch, read back with its colours.
# Usage: tmux_terminal.sh <build-dir>
set -euo pipefail

source "$(dirname "$0")/lib/tmux.bash" "$1"

coloured() { tm capture-pane -p -e -t sdd; }
row_is() { [ "$(row pane "$1")" = "$2" ]; }

start_shell 80 25
start_program

# The first page: the date line, the first heading, the status row in its
# colours; the alternate screen and mouse motion reporting are on, the cursor
# is hidden.
wait_for "the status row" has pane "ESC:Exit"
status=$(row pane 24)
[ "$status" = "$status_row" ] ||
    fail "the status row reads '$status'"
row pane 0 | grep -qE '^ +June 17$' || fail "row 0 is not the date line"
pane | grep -qE '^ +Psalms  [0-9]+$' || fail "no chapter heading"
status_coloured=$(coloured | grep -F "ESC:Exit")
case "$status_coloured" in
    *$'\e[93m'*$'\e[41m'*" ESC:Exit"* | *$'\e[41m'*$'\e[93m'*" ESC:Exit"*) ;;
    *) fail "the status row is not bright yellow on red: $(printf %q "$status_coloured")" ;;
esac
coloured | head -1 | grep -qF $'\e[44m' || fail "the page is not on blue"
flag_is alternate_on 1 || fail "not on the alternate screen"
flag_is mouse_all_flag 1 || fail "mouse motion reporting is off"
flag_is mouse_sgr_flag 1 || fail "the SGR mouse encoding is off"
flag_is cursor_flag 0 || fail "the cursor shows while the page waits"

# PgDn shows the next page.
first_page=$(pane)
tm send-keys -t sdd PageDown
wait_for "PgDn to turn the page" lacks pane "June 17"
has pane "ESC:Exit" || fail "the status row is gone after PgDn"

# F1 opens the help box in its frame; ESC closes it, the page comes back.
second_page=$(pane)
tm send-keys -t sdd F1
wait_for "the help box" has pane "┌───────────── ESC: Return ───────────┐"
has pane "│    Help for Zazoz'a Zedoz Azozeze   │" || fail "the help box title"
has pane "├─────────────────────────────────────┤" || fail "the help box separator"
has pane "└─────────────────────────────────────┘" || fail "the help box bottom"
tm send-keys -t sdd Escape
wait_for "ESC to close the help box" lacks pane "ESC: Return"
[ "$(pane)" = "$second_page" ] || fail "the page after the help box is not the page before it"

# One wheel notch down (an SGR wheel report) scrolls one line.
tm send-keys -t sdd -H 1b 5b 3c 36 35 3b 31 30 3b 31 30 4d
wait_for "the wheel to scroll one line" row_is 0 "$(printf '%s\n' "$second_page" | sed -n 2p)"
[ "$(pane | sed -n 1,23p)" = "$(printf '%s\n' "$second_page" | sed -n 2,24p)" ] ||
    fail "the wheel did not scroll by exactly one line"
[ "$first_page" != "$second_page" ] || fail "PgDn did not change the page"

# ESC ends the program: exit code 0, the shell's screen, the cursor shown,
# mouse reporting off.
tm send-keys -t sdd Escape
wait_for "the program to end" has pane "exit=0"
flag_is alternate_on 0 || fail "still on the alternate screen"
flag_is cursor_flag 1 || fail "the cursor is hidden after the end"
flag_is mouse_any_flag 0 || fail "mouse reporting is still on"
flag_is mouse_all_flag 0 || fail "mouse motion reporting is still on"
pane | grep -qF "day17; echo" || fail "the shell's screen is not back"
lacks pane "ESC:Exit" || fail "the cleared screen left rows behind"
echo "PASS: day17 in tmux"
