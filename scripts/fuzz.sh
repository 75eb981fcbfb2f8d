#!/usr/bin/env bash
# Builds fuzz targets with clang and libFuzzer and fuzzes one:
#   scripts/fuzz.sh <name> [seconds]           build fuzz_<name> and fuzz it (600 s by default)
#   scripts/fuzz.sh --build-only <name>...     build the targets only ("all": every target)
#   scripts/fuzz.sh --no-build <name> [seconds] fuzz a target built before (for runs side by side)
# QUINTAVER_FUZZ_JOBS sets the build's parallel jobs (4 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=run
case "${1:-}" in
--build-only) mode=build; shift ;;
--no-build) mode=fuzz; shift ;;
esac
name=${1:?usage: scripts/fuzz.sh [--build-only|--no-build] <name> [seconds]}
BUILD_DIR=${QUINTAVER_FUZZ_BUILD_DIR:-build-fuzz}

if [[ $mode != fuzz ]]; then
    source scripts/deps.sh
    quintaver_install_deps clang
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    cmake -S . -B "$BUILD_DIR" -G Ninja \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
        -DQUINTAVER_FUZZ=ON -DQUINTAVER_BUILD_TESTS=OFF -DQUINTAVER_BUILD_BENCH=OFF >/dev/null
    if [[ $mode == build ]]; then
        targets=()
        if [[ $name == all ]]; then
            for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
        else
            for target in "$@"; do targets+=("fuzz_$target"); done
        fi
        cmake --build "$BUILD_DIR" -j "${QUINTAVER_FUZZ_JOBS:-4}" --target "${targets[@]}"
        exit 0
    fi
    cmake --build "$BUILD_DIR" -j "${QUINTAVER_FUZZ_JOBS:-4}" --target "fuzz_$name"
fi

seconds=${2:-600}
work="$BUILD_DIR/corpus/$name"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
# Targets that write files do it in a temporary folder: in memory when the machine has one.
if [[ -z ${QUINTAVER_FUZZ_KEEP_TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$BUILD_DIR/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$BUILD_DIR/$name-" "$work" "fuzz/corpus/$name"
