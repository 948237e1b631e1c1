#!/usr/bin/env bash
# Idle: at every wait of a built program on a pseudo-terminal, no wake-up
# while no input comes. The cases are in lib/idle.py.
# Usage: idle.sh <build-dir>
set -euo pipefail

# shellcheck source=lib/python.bash
source "$(dirname "$0")/lib/python.bash" "$1" idle.py
