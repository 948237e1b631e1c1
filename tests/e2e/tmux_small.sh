#!/usr/bin/env bash
# A terminal smaller than the screen: day17 in an 80 x 24 tmux pane. The page
# shows from its top row; the find and page prompts on the screen's row 24
# bring that row in as the terminal's last while they are typed, and ESC
# brings the page back. A resize and a narrower pane move the view the same
# way.
# Usage: tmux_small.sh <build-dir>
set -euo pipefail

source "$(dirname "$0")/lib/tmux.bash" "$1"

seen_is() { [ "$(seen)" = "$1" ]; }
last_row_has() { row seen "$(($(flag pane_height) - 1))" | grep -qF -- "$1"; }
resize() { tm resize-window -t sdd -x "$1" -y "$2"; }
# The cursor on the terminal's last row, in column $1.
cursor_at_end() { flag_is cursor_flag 1 && flag_is cursor_y 23 && flag_is cursor_x "$1"; }
row_is_date() { row seen 0 | grep -qE '^ +June 17$'; }
# Rows $1 to $2 of the first page, counted from 1, cut to $3 columns.
first_rows() { printf '%s\n' "$first_page" | sed -n "$1,$2p" | cut -c "1-$3" | sed 's/ *$//'; }

start_shell 80 24
start_program
wait_for "the first page" has seen "June 17"
sleep 0.3
first_page=$(seen)
row_is_date || fail "the page does not show from its top row"
lacks seen "ESC:Exit" || fail "the status row shows while the cursor is hidden"
flag_is cursor_flag 0 || fail "the cursor shows while the page waits"

# F7 and a word: the prompt's row is the terminal's last, the page above it
# moved up by one row.
tm send-keys -t sdd F7
wait_for "the find prompt" last_row_has " Find:"
tm send-keys -t sdd -l God
wait_for "the typed word" last_row_has " Find:God"
wait_for "the cursor after the word" cursor_at_end "$(($(row seen 23 | grep -bo 'Find:God' | cut -d: -f1) + 8))"
[ "$(seen | sed -n 1,23p)" = "$(first_rows 2 24 80)" ] ||
    fail "the rows above the find prompt are not the page's rows 1 to 23"
tm send-keys -t sdd Escape
wait_for "ESC to bring the page back from its top row" seen_is "$first_page"
flag_is cursor_flag 0 || fail "the cursor shows after the find prompt"

# A digit's page prompt, the same way.
tm send-keys -t sdd 3
wait_for "the page prompt" last_row_has " Page:"
flag_is cursor_flag 1 && flag_is cursor_y 23 || fail "the cursor is not on the page prompt"
prompt_column=$(flag cursor_x)

# A taller pane shows the screen from its top again, the prompt on its own
# row 24; back to 24 rows, the prompt's row is the last again.
resize 80 25
wait_for "the resize to 25 rows" row_is_date
row seen 24 | grep -qF " Page:" || fail "the page prompt is not on row 24 of 25"
flag_is cursor_y 24 || fail "the cursor is not on row 24 of 25"
resize 80 24
wait_for "the resize back to 24 rows" last_row_has " Page:"
cursor_at_end "$prompt_column" || fail "the cursor is not back on the page prompt"

# A narrower pane: the view moves right to bring the cursor's column in.
resize 40 24
wait_for "the view to bring the cursor's column in" cursor_at_end 39
row seen 23 | grep -qF " Page:" || fail "the page prompt is not on the narrow pane's last row"
tm send-keys -t sdd Escape
wait_for "ESC to bring the page back from its top left" seen_is "$(first_rows 1 24 40)"
resize 80 24
wait_for "the page at 80 columns again" seen_is "$first_page"

tm send-keys -t sdd Escape
wait_for "the program to end" has seen "exit=0"
echo "PASS: day17 in an 80 x 24 pane"
