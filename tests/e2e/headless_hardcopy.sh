#!/usr/bin/env bash
# The hard copy on descriptor 4: every record as stored, each followed by
# CR LF, then two form feeds; a "no" prints nothing.
set -u
source "$(dirname "$0")/lib/scratch.bash" "$1"

printf y | "$program" /h 4> out.prn > question.out
rc=$?
[ "$rc" -eq 0 ] || fail "yes: exit code $rc"
[ "$(cat question.out)" = "Printer ready? <y/n>: " ] || fail "the question is '$(cat question.out)'"

[ "$(tail -c 4 out.prn | od -An -tx1 | tr -d ' \n')" = "0d0a0c0c" ] \
    || fail "the copy does not end with CR LF FF FF"
lines=$(tr -cd '\n' < out.prn | wc -c)
crs=$(tr -cd '\r' < out.prn | wc -c)
[ "$lines" -eq "$crs" ] || fail "$crs CRs but $lines LFs"
[ "$(tr -cd '\f' < out.prn | wc -c)" -eq 2 ] || fail "not exactly two form feeds"

# The line count of the image, where the build left the image file.
image=$build/images/DAY17.EXE
if [ -f "$image" ]; then
    count=$(od -An -tu2 -j $((0x43)) -N 2 "$image" | tr -d ' ')
    [ "$lines" -eq "$count" ] || fail "$lines lines printed, the image has $count"
else
    echo "note: $image not found; the line count is not checked against the image"
fi

# TABs and chapter marks are kept: the date line opens with four TABs, and
# there is one 00h in each chapter heading.
[ "$(head -c 4 out.prn | od -An -tx1 | tr -d ' \n')" = "09090909" ] \
    || fail "the date line does not start with its four TABs"
[ "$(tr -cd '\0' < out.prn | wc -c)" -ge 4 ] || fail "chapter marks missing"

# The first page drawn through DOS output is the first 24 records with their
# TABs expanded.
"$program" /s < /dev/null > page.out
head -n 24 out.prn | sed 's/\t/        /g' > expanded.out
cmp -s expanded.out page.out || fail "the first 24 records differ from the first page"

printf n | "$program" /h 4> none.prn > /dev/null
rc=$?
[ "$rc" -eq 0 ] || fail "no: exit code $rc"
[ ! -s none.prn ] || fail "a no printed something"

echo "headless hard copy: ok"
