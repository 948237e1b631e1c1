#!/usr/bin/env bash
# The benchmark: day17 beside less showing the same day's text, in one run on
# an 80 x 25 pseudo-terminal, each figure as the kernel counts it for the
# process: wake-ups per second at the key wait, processor time to the first
# screen and per PgDn or PgUp, write calls and bytes per PgDn or PgUp, peak
# memory; medians of several runs, each with its ratio to less. Then the
# scale case: the largest document the format holds, where End, a search that
# wraps, F2 through every heading and Home must each take under 16 ms of
# processor time. Targets: no wake-up while idle, the rest no more than less
# needs. A benchmark, not a test: it reports and exits 0 once it has run.
# Usage: bash bench/run.sh [idle-seconds]   (default 10)
# BUILD_DIR picks the build (default build/, built when day17 is missing);
# REPETITIONS the number of timed runs of each program (default 11).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
idle=${1:-10}
repetitions=${REPETITIONS:-11}
build=${BUILD_DIR:-$root/build}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac
case "$idle" in '' | *[!0-9.]*) echo "usage: $0 [idle-seconds]" >&2; exit 2 ;; esac
command -v less >/dev/null || { echo "less is not installed (apt-get install less)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is not installed (apt-get install python3)" >&2; exit 1; }
[ -x "$build/bin/day17" ] || bash "$root/scripts/build.sh" "$build" >&2
build=$(cd "$build" && pwd)
program="$build/bin/day17"
cmake --build "$build" --target scaledoc >/dev/null
scale_program="$build/bench/scaledoc"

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
scale=$(python3 "$here/scale_pty.py" "$repetitions" "$scale_program")

python3 - "$results" "$scale" "$idle" "$build/bench/SCALE.EXE" <<'PY'
import datetime, json, struct, sys

rows = {r["name"]: r for r in map(json.loads, sys.argv[1].splitlines())}
scale = json.loads(sys.argv[2])
idle = sys.argv[3]


def line_count(image_path):
    """The document's line count, the word at 103h of the loaded image: the
    load image follows the file header, whose size in paragraphs is the word
    at 08h, and starts at 100h."""
    with open(image_path, "rb") as f:
        image = f.read()
    header_bytes = 16 * struct.unpack_from("<H", image, 8)[0]
    return struct.unpack_from("<H", image, header_bytes + 3)[0]


day, less = rows["day17"], rows["less"]
MS, KIB, COUNT = 1000.0, 1.0, 1.0

# The figures: the key of the measurement, its label, its unit's factor, and
# how it is shown.
FIGURES = [
    ("idle_wake_ups", f"wake-ups at the key wait, per second ({idle} s)", COUNT, "{:.2f}"),
    ("key_cpu", "CPU per PgDn or PgUp (ms)", MS, "{:.3f}"),
    ("key_writes", "write calls per PgDn or PgUp", COUNT, "{:.1f}"),
    ("key_bytes", "bytes per PgDn or PgUp", COUNT, "{:.0f}"),
    ("peak_kib", "peak RSS, VmHWM (KiB)", KIB, "{:.0f}"),
    ("first_screen_cpu", "CPU to the first screen (ms)", MS, "{:.3f}"),
    ("search_cpu", "CPU for one search (ms)", MS, "{:.3f}"),
]


def shown(value, factor, fmt):
    return "-" if value is None else fmt.format(value * factor)


def ratio(a, b):
    return f"{a / b:.2f}" if a is not None and b else "-"


def verdict(ok):
    return "met" if ok else "NOT met"


def no_more(key):
    a, b = day[key], less[key]
    return a is not None and b is not None and a <= b


print(f"Measured {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d}, day17 beside less on an "
      f"80 x 25 pseudo-terminal:")
print()
print("| figure | day17 | less | ratio |")
print("|---|---|---|---|")
for key, label, factor, fmt in FIGURES:
    print(f"| {label} | {shown(day[key], factor, fmt)} | {shown(less[key], factor, fmt)} "
          f"| {ratio(day[key], less[key])} |")
print()
print(f"Medians of {day['repetitions']} runs from the start, {2 * 4} keys a run; "
      f"the search is for \"{day['search_word']}\"; idle CPU: day17 "
      f"{day['idle_cpu_percent']:.3f}% of a core, less {less['idle_cpu_percent']:.3f}%.")
print()
STEPS = [("end", "End"), ("search", "search that wraps"), ("f2", "F2, slowest heading"),
         ("home", "Home")]
print(f"The largest document the format holds, {line_count(sys.argv[4]):,} one-byte lines:")
print()
print("| CPU (ms) | " + " | ".join(label for _, label in STEPS) + " |")
print("|---|" + "---|" * len(STEPS))
print("| scaledoc | " + " | ".join(shown(scale[key], MS, "{:.3f}") for key, _ in STEPS) + " |")
print(f"(medians of {scale['repetitions']} runs)")
print()
print(f"no wake-up while idle: {verdict(day['idle_wake_ups'] == 0)}")
for key, label in [("key_cpu", "CPU per key"), ("key_writes", "write calls per key"),
                   ("key_bytes", "bytes per key"), ("peak_kib", "peak RSS"),
                   ("first_screen_cpu", "CPU to the first screen")]:
    print(f"{label} no more than less: {verdict(no_more(key))}")
slow = [label for key, label in STEPS if scale[key] is None or scale[key] >= 0.016]
print(f"every step of the scale case under 16 ms: {verdict(not slow)}")
for row in (day, less):
    if row["misses"]:
        print(f"note: {row['name']} never showed the expected screen for: {', '.join(row['misses'])}")
    if row["exit_status"] != 0:
        print(f"note: {row['name']} ended with status {row['exit_status']}")
PY
