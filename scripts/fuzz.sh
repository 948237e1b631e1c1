#!/usr/bin/env bash
# Builds the fuzzers with clang and libFuzzer and runs each for a fixed time
# (seconds, default 20) over its kept regression inputs. A fault stops the
# run with the input that found it, to be kept under tests/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
root=$PWD

CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DFUZZ=ON -DBUILD_TESTS=ON \
    > build-fuzz.log 2>&1 || { tail -40 build-fuzz.log; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for fuzzer in loader viewer; do
    mkdir -p "$scratch/$fuzzer" "tests/fuzz/corpus/$fuzzer"
    echo "fuzzing $fuzzer for ${seconds}s"
    # The viewer writes its export file into the current directory.
    (cd "$scratch" && "$root/build-fuzz/bin/${fuzzer}_fuzz" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$scratch/" "$scratch/$fuzzer" "$root/tests/fuzz/corpus/$fuzzer") \
        > "build-fuzz/$fuzzer.log" 2>&1 || {
        tail -60 "build-fuzz/$fuzzer.log"
        for crash in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/oom-*; do
            [ -e "$crash" ] && cp "$crash" "tests/fuzz/corpus/$fuzzer/" && echo "kept $crash"
        done
        exit 1
    }
    grep -E 'stat::number_of_executed_units|Done' "build-fuzz/$fuzzer.log" | tail -2
done
