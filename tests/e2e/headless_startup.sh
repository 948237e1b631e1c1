#!/usr/bin/env bash
# Start-up and quit without a terminal: the program draws its first page and
# ends with exit code 0 when its input ends or on ESC; with /s the first page
# goes to standard output.
set -u
source "$(dirname "$0")/lib/scratch.bash" "$1"

# Direct video: the page goes into the text buffer, nothing to standard output.
"$program" < /dev/null > direct.out
rc=$?
[ "$rc" -eq 0 ] || fail "input at its end: exit code $rc"
[ ! -s direct.out ] || fail "direct video wrote to standard output"

printf '\033' | "$program" > esc.out
rc=$?
[ "$rc" -eq 0 ] || fail "ESC: exit code $rc"
[ ! -s esc.out ] || fail "ESC wrote to standard output"

# DOS output: the first page, 24 lines, each ended by CR LF, the first one the
# date line with its four TABs expanded.
"$program" /s < /dev/null > page.out
rc=$?
[ "$rc" -eq 0 ] || fail "/s: exit code $rc"
lines=$(tr -cd '\n' < page.out | wc -c)
[ "$lines" -eq 24 ] || fail "/s: $lines lines instead of 24"
crs=$(tr -cd '\r' < page.out | wc -c)
[ "$crs" -eq 24 ] || fail "/s: $crs CRs instead of 24"
first=$(head -n 1 page.out | tr -d '\r')
[ "$first" = "$(printf '%32s%s' '' '    June 17')" ] || fail "/s: first line is '$first'"
! grep -q "$(printf '\t')" page.out || fail "/s: a TAB reached standard output"

echo "headless start-up: ok"
