#!/usr/bin/env bash
# Measures the terminal front end beside less showing the same day's text, in
# one run on an 80 x 25 pseudo-terminal: processor time while waiting for a
# key (10 seconds), bytes sent to the terminal for one PgDn, and peak memory.
# Targets: idle under 1% of one core; PgDn bytes and peak memory no more than
# less needs. A benchmark, not a test: it reports and always exits 0 once it
# has run.
# Usage: bench/terminal.sh [build-dir] [idle-seconds]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
idle=${2:-10}
program="$build/bin/day17"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
command -v less >/dev/null || { echo "less is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is not installed" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The day's text as the program itself writes it out: the export file that
# Alt-F writes (keys from a pipe: 00h 21h is Alt-F, then "y", then ESC), or
# else the hard copy on the printer descriptor.
text=DAY17.TXT
printf '\0\041y\033' | "$program" >/dev/null || true
[ -s "$text" ] || printf y | "$program" /h 4>"$text" >/dev/null || true
[ -s "$text" ] || { echo "day17 wrote no text to compare with" >&2; exit 1; }

export TERM=xterm-256color LC_ALL=C.UTF-8 LESS= LESSHISTFILE=- LESSKEY=/dev/null
results=$(python3 "$here/terminal_pty.py" "$idle" \
    "day17:\\x1b:$program" \
    "less:q:less $scratch/$text")

python3 - "$results" "$idle" <<'PY'
import json, sys
rows = {r["name"]: r for r in map(json.loads, sys.argv[1].splitlines())}
idle = sys.argv[2]
day, less = rows["day17"], rows["less"]

def ratio(a, b):
    return f"{a / b:8.2f}" if b else "       -"

print(f"{'':34}{'day17':>10}{'less':>10}{'ratio':>9}")
for key, label, fmt in [
    ("idle_cpu_percent", f"idle at the key wait, {idle} s (% core)", "{:10.3f}"),
    ("page_down_bytes", "bytes sent for one PgDn", "{:10d}"),
    ("peak_kib", "peak memory (KiB)", "{:10d}"),
]:
    print(f"{label:34}{fmt.format(day[key])}{fmt.format(less[key])} {ratio(day[key], less[key])}")

def verdict(ok):
    return "met" if ok else "NOT met"

print()
print(f"idle under 1% of one core: {verdict(day['idle_cpu_percent'] < 1.0)}")
print(f"PgDn bytes no more than less: {verdict(day['page_down_bytes'] <= less['page_down_bytes'])}")
print(f"peak memory no more than less: {verdict(day['peak_kib'] <= less['peak_kib'])}")
if day["exit_status"] != 0:
    print(f"note: day17 ended with status {day['exit_status']}")
PY
