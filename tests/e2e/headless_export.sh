#!/usr/bin/env bash
# Export and printing of a built program, headless: keys piped on standard
# input, descriptor 4 redirected, the export file checked in a scratch
# directory. Usage: headless_export.sh <build-dir>
set -euo pipefail

build=$(cd "$1" && pwd)
program="$build/bin/day17"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What standard output must hold: the question alone, or the question and
# the write error.
printf '%s' 'This will "Clone" a Text Copy of the file.  Do you wish to continue?' \
    >"$scratch/export-question.bin"
printf '%s' 'Printer ready? <y/n>: ' >"$scratch/printer-question.bin"
printf 'DOS Write Error.\r\n' | cat "$scratch/export-question.bin" - >"$scratch/export-error.bin"
printf 'DOS Write Error.\r\n' | cat "$scratch/printer-question.bin" - >"$scratch/printer-error.bin"

# Runs the program in the directory dir (made here) with the keys piped in
# (printf escapes) and standard output caught in stdout.bin; the printer,
# descriptor 4, is the file named, or closed when told "closed".
run_in() {
    local dir=$1 keys=$2 printer=${3:-}
    mkdir -p "$dir"
    (
        cd "$dir"
        if [ "$printer" = closed ]; then
            printf "$keys" | "$program" >stdout.bin 4>&-
        elif [ -n "$printer" ]; then
            printf "$keys" | "$program" >stdout.bin 4>"$printer"
        else
            printf "$keys" | "$program" >stdout.bin
        fi
    )
}

# The expected export, made from the hard copy, which sends every record as
# stored with CR LF and then two form feeds: drop the form feeds, expand TABs.
mkdir "$scratch/hard"
(cd "$scratch/hard" && printf 'y' | "$program" /h >/dev/null 4>hard.bin)
head -c -2 "$scratch/hard/hard.bin" | sed 's/\t/        /g' >"$scratch/expected.txt"
if [ "$(tail -c 2 "$scratch/hard/hard.bin" | od -An -tx1 | tr -d ' ')" != 0c0c ]; then
    fail "the hard copy should end with two form feeds"
fi

# Alt-F, y, ESC: DAY17.TXT in the current directory replaces an older file.
mkdir "$scratch/export"
head -c 65536 /dev/zero >"$scratch/export/DAY17.TXT"
if run_in "$scratch/export" '\0\041y\033'; then
    if ! cmp -s "$scratch/export/DAY17.TXT" "$scratch/expected.txt"; then
        fail "DAY17.TXT differs from the records with TABs expanded"
    fi
    if [ "$(tr -dc '\t' <"$scratch/export/DAY17.TXT" | wc -c)" -ne 0 ]; then
        fail "DAY17.TXT holds a TAB"
    fi
    if [ "$(tail -c 2 "$scratch/export/DAY17.TXT" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
        fail "DAY17.TXT should end with CR LF"
    fi
    cmp -s "$scratch/export/stdout.bin" "$scratch/export-question.bin" ||
        fail "standard output should hold the export question and nothing else"
else
    fail "export run exited with $?"
fi

# Alt-F twice: the second export writes the same bytes again.
mkdir "$scratch/twice"
if run_in "$scratch/twice" '\0\041y\0\041y\033'; then
    cmp -s "$scratch/twice/DAY17.TXT" "$scratch/expected.txt" ||
        fail "a second export should leave the same file"
else
    fail "double export run exited with $?"
fi

# Alt-H, y, ESC with descriptor 4 on a file: the print stream is the export.
mkdir "$scratch/print"
if run_in "$scratch/print" '\0\043y\033' print.txt; then
    cmp -s "$scratch/print/print.txt" "$scratch/export/DAY17.TXT" ||
        fail "print.txt should equal DAY17.TXT"
    [ ! -e "$scratch/print/DAY17.TXT" ] || fail "printing should create no export file"
else
    fail "print run exited with $?"
fi

# Alt-F, n and Alt-H, n: nothing written.
mkdir "$scratch/declined"
if run_in "$scratch/declined" '\0\041n\0\043n\033' print.txt; then
    [ ! -e "$scratch/declined/DAY17.TXT" ] || fail "a declined export should write no file"
    [ ! -s "$scratch/declined/print.txt" ] || fail "a declined print should print nothing"
else
    fail "declined run exited with $?"
fi

# Every lost write ends the program with exit code 0 and the write error on
# standard output right after the question.
expect_write_error() {
    local name=$1 dir=$2 expected=$3 status=$4
    if [ "$status" -ne 0 ]; then
        fail "$name: exit code $status, expected 0"
    fi
    cmp -s "$dir/stdout.bin" "$expected" ||
        fail "$name: standard output should be the question and \"DOS Write Error.\" CR LF"
}

mkdir "$scratch/full"
ln -s /dev/full "$scratch/full/DAY17.TXT"
status=0
run_in "$scratch/full" '\0\041y\033' || status=$?
expect_write_error "export onto a full disk" "$scratch/full" \
    "$scratch/export-error.bin" "$status"

mkdir -p "$scratch/blocked/DAY17.TXT"
status=0
run_in "$scratch/blocked" '\0\041y\033' || status=$?
expect_write_error "export over a directory" "$scratch/blocked" \
    "$scratch/export-error.bin" "$status"
[ -z "$(ls -A "$scratch/blocked/DAY17.TXT")" ] || fail "the directory in the way should stay empty"

mkdir "$scratch/printer-full"
status=0
run_in "$scratch/printer-full" '\0\043y\033' /dev/full || status=$?
expect_write_error "print onto a full device" "$scratch/printer-full" \
    "$scratch/printer-error.bin" "$status"

mkdir "$scratch/printer-closed"
status=0
run_in "$scratch/printer-closed" '\0\043y\033' closed || status=$?
expect_write_error "print with descriptor 4 closed" "$scratch/printer-closed" \
    "$scratch/printer-error.bin" "$status"

if [ "$failures" -ne 0 ]; then
    echo "headless export: $failures failed"
    exit 1
fi
echo "headless export: all checks passed"
