#!/usr/bin/env bash
# The glyphs in a locale that cannot write them: day17 in an 80 x 25 tmux
# pane, once with LC_ALL=C and once with no locale variables at all. The
# status row's arrows and the help box's frame must show through the
# terminal's line-drawing set, and so must the copy of the screen left after
# Ctrl-C, which holds no character beyond ASCII. On a terminal without a
# line-drawing set (the same entry without acsc) both show as ASCII.
# Usage: tmux_locale.sh <build-dir>
set -euo pipefail

source "$(dirname "$0")/lib/tmux.bash" "$1"

# A line of the help box: its ends and its middle, the middle n times.
repeat() { printf "%$2s" "" | sed "s/ /$1/g"; }

# The frame's pieces and the arrows in one of two forms, named by $1:
# "drawn" (the line-drawing set, as seen reads it) or "ascii".
frame_in() {
    if [ "$1" = drawn ]; then
        h=─ v=│ top_left=┌ top_right=┐ bottom_left=└ bottom_right=┘ left_tee=├ right_tee=┤
        arrows=↑↓
    else
        h=- v='|' top_left=+ top_right=+ bottom_left=+ bottom_right=+ left_tee=+ right_tee=+
        arrows=^v
    fi
}

# The same entry as the pane's terminal, without its line-drawing set.
no_acs_entry() {
    infocmp -1x "$terminal" | grep -v '^#' | grep -vE '^\s*(acsc|smacs|rmacs|enacs)=' |
        sed "1s/^[^|,]*/sdd-noacs/" >"$scratch/noacs.src"
    tic -x -o "$scratch/terminfo" "$scratch/noacs.src" 2>/dev/null
}

# Runs day17 in a shell whose locale and terminal the command line $1 sets;
# the glyphs show in form $2.
check_in() {
    echo "--- $1"
    frame_in "$2"
    start_shell 80 25 "$1; exec sh"
    start_program

    wait_for "the status row" has seen "ESC:Exit"
    local status
    status=$(row seen 24)
    [ "$status" = "${status_row/↑↓/$arrows}" ] || fail "the status row's arrows: '$status'"

    tm send-keys -t sdd F1
    wait_for "the help box" has seen "ESC: Return"
    has seen "$top_left$(repeat "$h" 13) ESC: Return $(repeat "$h" 11)$top_right" ||
        fail "the help box's top"
    has seen "$v    Help for Zazoz'a Zedoz Azozeze   $v" || fail "the help box's sides"
    has seen "$left_tee$(repeat "$h" 37)$right_tee" || fail "the help box's joints"
    has seen "$bottom_left$(repeat "$h" 37)$bottom_right" || fail "the help box's bottom"

    # Ctrl-C ends the program with the help box showing; what it showed
    # stays on the shell's screen in the same form.
    tm send-keys -t sdd C-c
    wait_for "the program to end" has seen "exit="
    # (The shell's lines scroll the box's top two rows away.)
    has seen "$v F1    :  Help       (This Screen )  $v" || fail "the help box's sides are not left"
    has seen "$bottom_left$(repeat "$h" 37)$bottom_right" || fail "the help box's bottom is not left"
    has seen "PgUp  $arrows  PgDn" || fail "the status row is not left"
    # tmux reads the line-drawing cells as the letters that select them.
    if pane | LC_ALL=C grep -q '[^ -~]'; then
        fail "the screen left behind holds characters beyond ASCII"
    fi
}

check_in "export LC_ALL=C" drawn
check_in "unset LC_ALL" drawn
if no_acs_entry; then
    check_in "export LC_ALL=C TERMINFO=$scratch/terminfo TERM=sdd-noacs" ascii
else
    echo "(no terminal without a line-drawing set: tic could not make one)"
fi
echo "PASS: day17's glyphs without a locale that has them"
