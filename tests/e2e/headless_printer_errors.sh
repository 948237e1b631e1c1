#!/usr/bin/env bash
# A printer that cannot take the hard copy: a full device and a descriptor 4
# that is not open both give "DOS Write Error." after the question, and exit
# code 0.
set -u
source "$(dirname "$0")/lib/scratch.bash" "$1"

expected=$(printf 'Printer ready? <y/n>: DOS Write Error.\r\n' | od -An -tx1)

printf y | "$program" /h 4> /dev/full > full.out
rc=$?
[ "$rc" -eq 0 ] || fail "/dev/full: exit code $rc"
[ "$(od -An -tx1 < full.out)" = "$expected" ] || fail "/dev/full: '$(cat full.out)'"

printf y | "$program" /h 4>&- > closed.out
rc=$?
[ "$rc" -eq 0 ] || fail "descriptor 4 closed: exit code $rc"
[ "$(od -An -tx1 < closed.out)" = "$expected" ] || fail "descriptor 4 closed: '$(cat closed.out)'"

echo "headless printer errors: ok"
