#!/usr/bin/env bash
# Builds one fuzz target with clang and libFuzzer and fuzzes it: scripts/fuzz.sh <name> [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh <name> [seconds]}
seconds=${2:-600}
source scripts/deps.sh
quintaver_install_deps clang
BUILD_DIR=${QUINTAVER_FUZZ_BUILD_DIR:-build-fuzz}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DQUINTAVER_FUZZ=ON -DQUINTAVER_BUILD_TESTS=OFF -DQUINTAVER_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target "fuzz_$name"
work="$BUILD_DIR/corpus/$name"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$BUILD_DIR/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$BUILD_DIR/" "$work" "fuzz/corpus/$name"
