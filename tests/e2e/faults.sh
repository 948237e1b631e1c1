#!/usr/bin/env bash
# Faults from outside, end to end: signals, Ctrl-C, a closed terminal and
# lost writes at every wait of a built program on a pseudo-terminal, each
# ending with the terminal given back. The cases are in lib/faults.py.
# Usage: faults.sh <build-dir>
set -euo pipefail

# shellcheck source=lib/python.bash
source "$(dirname "$0")/lib/python.bash" "$1" faults.py
