#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then
# the build with the address and undefined-behaviour sanitizers, then a short
# run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build -DBUILD_TESTS=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"

bash scripts/build.sh build-sanitize -DSANITIZE=ON -DBUILD_TESTS=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
# A short fixed-time run of each fuzzer over its kept regression inputs.
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
echo "All tests passed."
