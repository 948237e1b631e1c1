#!/usr/bin/env bash
# Idle: at every wait of a built program on a pseudo-terminal, no wake-up
# while no input comes. The cases are in lib/idle.py.
# Usage: idle.sh <build-dir>
set -euo pipefail

build=$(cd "$1" && pwd)
if ! command -v python3 >/dev/null 2>&1; then
    echo "FAIL: python3 is not installed"
    exit 1
fi
exec python3 "$(dirname "$0")/lib/idle.py" "$build"
