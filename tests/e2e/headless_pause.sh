#!/usr/bin/env bash
# Pause mode: one page per key through standard output, and the end after
# the last page. The pages together are the hard copy with its TABs expanded.
set -u
source "$(dirname "$0")/lib/scratch.bash" "$1"

yes | "$program" /p > pages.txt
rc=${PIPESTATUS[1]}
[ "$rc" -eq 0 ] || fail "pause mode: exit code $rc"

printf y | "$program" /h 4> out.prn > /dev/null
head -c -2 out.prn | sed 's/\t/        /g' > expanded.txt
cmp -s expanded.txt pages.txt || fail "the pages differ from the document"

echo "headless pause mode: ok"
