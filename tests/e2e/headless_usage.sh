#!/usr/bin/env bash
# An unknown switch: the usage text and "Unknown Parameter." on standard
# output, by their stored lengths, and exit code 0.
set -u
source "$(dirname "$0")/lib/scratch.bash" "$1"

syntax='  Syntax:  RuzUzev [/s/c/p/h]   where /s=use std output,/c=wait for retrace,/p=pause mode,/h:hard copy.'
for switch in /x /S x; do
    "$program" "$switch" < /dev/null > usage.out
    rc=$?
    [ "$rc" -eq 0 ] || fail "$switch: exit code $rc"
    size=$(wc -c < usage.out)
    [ "$size" -eq $((211 + 18)) ] || fail "$switch: $size bytes instead of 229"
    [ "$(head -c 2 usage.out | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "$switch: no CR LF first"
    credit=$(sed -n 2p usage.out | head -c 104)
    case "$credit" in
        *KORVANE*Dravenholt*.) ;;
        *) fail "$switch: credit line '$credit'" ;;
    esac
    [ "$(sed -n 2p usage.out | tail -c +105 | tr -d '\r')" = "$syntax" ] \
        || fail "$switch: syntax line differs"
    [ "$(tail -c 20 usage.out | od -An -tx1 | tr -d ' \n' | head -c 4)" = "0d0a" ] \
        || fail "$switch: no CR LF before the message"
    [ "$(tail -c 18 usage.out)" = "Unknown Parameter." ] || fail "$switch: message differs"
done

echo "headless usage: ok"
