#!/usr/bin/env bash
# Writes that neither block for good nor stop short: an export onto a FIFO
# with and without a reader, a print and a hard copy to a slow non-blocking
# printer pipe. The cases are in lib/nonblocking.py.
# Usage: headless_nonblocking.sh <build-dir>
set -euo pipefail

# shellcheck source=lib/python.bash
source "$(dirname "$0")/lib/python.bash" "$1" nonblocking.py
