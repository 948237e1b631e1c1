#!/usr/bin/env bash
# The glyphs in a locale that cannot write them: day17 in an 80 x 25 tmux
# pane, once with LC_ALL=C and once with no locale variables at all. The
# status row's arrows and the help box's frame must show (through the
# terminal's line-drawing set, or as ASCII), and the copy of the screen left
# after Ctrl-C must be plain ASCII.
# Usage: tmux_locale.sh <build-dir>
set -euo pipefail

source "$(dirname "$0")/lib/tmux.bash" "$1"

# One of two forms: the glyphs (the line-drawing set) or the ASCII stand-ins.
seen_has_either() { has seen "$1" || has seen "$2"; }

# A line of the help box: its ends and its middle, the middle n times.
repeat() { printf "%$2s" "" | sed "s/ /$1/g"; }

# Runs day17 in a shell whose locale the command line $1 sets.
check_in() {
    echo "--- $1"
    start_shell 80 25 "$1; exec sh"
    start_program

    wait_for "the status row" has seen "ESC:Exit"
    local status
    status=$(row seen 24)
    case "$status" in
        "$status_row" | "${status_row/↑↓/^v}") ;;
        *) fail "the status row has no arrows: '$status'" ;;
    esac

    tm send-keys -t sdd F1
    wait_for "the help box" has seen "ESC: Return"
    seen_has_either "┌$(repeat ─ 13) ESC: Return $(repeat ─ 11)┐" \
        "+$(repeat - 13) ESC: Return $(repeat - 11)+" || fail "the help box's top"
    seen_has_either "│    Help for Zazoz'a Zedoz Azozeze   │" \
        "|    Help for Zazoz'a Zedoz Azozeze   |" || fail "the help box's sides"
    seen_has_either "├$(repeat ─ 37)┤" "+$(repeat - 37)+" || fail "the help box's joints"
    seen_has_either "└$(repeat ─ 37)┘" "+$(repeat - 37)+" || fail "the help box's bottom"

    # Ctrl-C ends the program with the help box showing; what it showed
    # stays on the shell's screen as text the locale can write.
    tm send-keys -t sdd C-c
    wait_for "the program to end" has seen "exit="
    # (The shell's lines scroll the box's top two rows away.)
    pane | grep -qF "| F1    :  Help       (This Screen )  |" ||
        fail "the help box's sides are not left in ASCII"
    pane | grep -qF "+$(repeat - 37)+" || fail "the help box's bottom is not left in ASCII"
    pane | grep -qF "PgUp  ^v  PgDn" || fail "the status row is not left in ASCII"
    if pane | LC_ALL=C grep -q '[^ -~]'; then
        fail "the screen left behind holds characters beyond ASCII"
    fi
}

check_in "export LC_ALL=C"
check_in "unset LC_ALL"
echo "PASS: day17's glyphs without a locale that has them"
