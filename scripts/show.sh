#!/usr/bin/env bash
# Installs what is missing, builds, and shows a day's document: the day given,
# or today's day of the month (31 shows 30). Further arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DBUILD_TESTS=OFF > build.log 2>&1 || { tail -40 build.log; exit 1; }

day=${1:-$(date +%-d)}
shift || true
case "$day" in ''|*[!0-9]*) echo "usage: $0 [day 1-30] [switch]" >&2; exit 2 ;; esac
day=$((10#$day))
[ "$day" -gt 30 ] && day=30
[ "$day" -lt 1 ] && { echo "usage: $0 [day 1-30] [switch]" >&2; exit 2; }
exec "build/bin/day$(printf %02d "$day")" "$@"
