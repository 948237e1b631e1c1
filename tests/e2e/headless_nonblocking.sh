#!/usr/bin/env bash
# Writes that neither block for good nor stop short: an export onto a FIFO
# with and without a reader, a print and a hard copy to a slow non-blocking
# printer pipe. The cases are in lib/nonblocking.py.
# Usage: headless_nonblocking.sh <build-dir>
set -euo pipefail

build=$(cd "$1" && pwd)
if ! command -v python3 >/dev/null 2>&1; then
    echo "FAIL: python3 is not installed"
    exit 1
fi
exec python3 "$(dirname "$0")/lib/nonblocking.py" "$build"
