#!/usr/bin/env bash
# Faults from outside, end to end: signals, Ctrl-C, a closed terminal and
# lost writes at every wait of a built program on a pseudo-terminal, each
# ending with the terminal given back. The cases are in lib/faults.py.
# Usage: faults.sh <build-dir>
set -euo pipefail

build=$(cd "$1" && pwd)
if ! command -v python3 >/dev/null 2>&1; then
    echo "FAIL: python3 is not installed"
    exit 1
fi
exec python3 "$(dirname "$0")/lib/faults.py" "$build"
