#!/usr/bin/env bash
# The benchmark: day17 beside less showing the same day's text, in one run on
# an 80 x 25 pseudo-terminal. Start-up to the first page, one PgDn and one
# search answered (medians of several runs), the bytes sent to the terminal,
# peak memory, and the processor time of an idle stretch at the key wait, each
# with its ratio to less. Targets: idle under 1% of one core; the rest no more
# than less needs. A benchmark, not a test: it reports and exits 0 once it has
# run.
# Usage: bash bench/run.sh [idle-seconds]   (default 60)
# BUILD_DIR picks the build (default build/, built when day17 is missing);
# REPETITIONS the number of timed runs of each program (default 11).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
idle=${1:-60}
repetitions=${REPETITIONS:-11}
build=${BUILD_DIR:-$root/build}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac
case "$idle" in '' | *[!0-9.]*) echo "usage: $0 [idle-seconds]" >&2; exit 2 ;; esac
command -v less >/dev/null || { echo "less is not installed (apt-get install less)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is not installed (apt-get install python3)" >&2; exit 1; }
[ -x "$build/bin/day17" ] || bash "$root/scripts/build.sh" "$build" >&2
build=$(cd "$build" && pwd)
program="$build/bin/day17"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The day's text as the program itself writes it out: the export file that
# Alt-F writes (keys from a pipe: 00h 21h is Alt-F, then "y", then ESC).
text=DAY17.TXT
printf '\0\041y\033' | "$program" >/dev/null || true
[ -s "$text" ] || { echo "day17 wrote no text to compare with" >&2; exit 1; }

# less as it starts with no settings of the user's: no options, no history,
# no key file and no input preprocessor.
export TERM=xterm-256color LC_ALL=C.UTF-8 LESS= LESSHISTFILE=- LESSKEY=/dev/null
unset LESSOPEN LESSCLOSE
results=$(python3 "$here/terminal_pty.py" "$scratch/$text" "$idle" "$repetitions" \
    "day17:\\x1b:F:$program" \
    "less:q:/:less $scratch/$text")

python3 - "$results" "$idle" <<'PY'
import json, sys

rows = {r["name"]: r for r in map(json.loads, sys.argv[1].splitlines())}
idle = sys.argv[2]
day, less = rows["day17"], rows["less"]
runs = day["repetitions"]


def shown(value, fmt):
    return f"{'-':>10}" if value is None else fmt.format(value)


def ratio(a, b):
    return f"{a / b:8.2f}" if a is not None and b else "       -"


lines = [
    ("startup", "start-up to the first page (ms)", "{:10.2f}"),
    ("page_down", "one PgDn answered (ms)", "{:10.2f}"),
    ("search", "one search answered (ms)", "{:10.2f}"),
    ("first_page_bytes", "bytes sent for the first page", "{:10.0f}"),
    ("page_down_bytes", "bytes sent for one PgDn", "{:10.0f}"),
    ("search_bytes", "bytes sent for the search", "{:10.0f}"),
    ("peak_kib", "peak memory, VmHWM (KiB)", "{:10.0f}"),
    ("anonymous_kib", "anonymous memory, RssAnon (KiB)", "{:10.0f}"),
    ("idle_cpu_percent", f"idle at the key wait, {idle} s (% core)", "{:10.3f}"),
]
print(f"{'':40}{'day17':>10}{'less':>10}{'ratio':>9}")
for key, label, fmt in lines:
    print(f"{label:40}{shown(day[key], fmt)}{shown(less[key], fmt)} {ratio(day[key], less[key])}")
print(f"(medians of {runs} runs from the start; RssAnon after the search; "
      f"the search is for \"{day['search_word']}\")")


def verdict(ok):
    return "met" if ok else "NOT met"


def no_more(key):
    a, b = day[key], less[key]
    return verdict(a is not None and b is not None and a <= b)


print()
print(f"idle under 1% of one core: {verdict(day['idle_cpu_percent'] < 1.0)}")
for key, label in [
    ("startup", "start-up"),
    ("page_down", "PgDn time"),
    ("search", "search time"),
    ("page_down_bytes", "PgDn bytes"),
    ("peak_kib", "peak memory"),
]:
    print(f"{label} no more than less: {no_more(key)}")
for row in (day, less):
    if row["misses"]:
        print(f"note: {row['name']} never showed the expected screen for: {', '.join(row['misses'])}")
    if row["exit_status"] != 0:
        print(f"note: {row['name']} ended with status {row['exit_status']}")
PY
