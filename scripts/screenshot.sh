#!/usr/bin/env bash
# Makes the README's picture: day 17 on the emulated screen after a search
# for "dove", drawn from the emulated text buffer with a console font of
# Debian's kbd package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dpkg-query -W -f='${Status}' kbd 2>/dev/null | grep -q "install ok installed" || apt-get install -y -qq kbd
bash scripts/build.sh build -DBUILD_TESTS=ON > build.log 2>&1 || { tail -40 build.log; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '\0\101dove\r' > "$scratch/keys"
build/bin/screendump build/images/DAY17.EXE "$scratch/keys" > "$scratch/screen.txt"
mkdir -p docs
python3 scripts/screenshot.py "$scratch/screen.txt" docs/day17.png
echo "wrote docs/day17.png"
