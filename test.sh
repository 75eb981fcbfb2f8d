#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quintaver_install_deps

BUILD_DIR=${QUINTAVER_TEST_BUILD_DIR:-build-test}
JOBS=$(nproc)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}

cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DQUINTAVER_SANITIZE=ON \
    -DQUINTAVER_BUILD_TESTS=ON \
    -DQUINTAVER_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
# The leak check at exit does not follow the thread-local blocks of libraries loaded later (the print
# and image plug-ins' dependencies): with this compiler and C library it reads a stale block address
# and stops with "Tracer caught signal 11" after every test has passed.
# A freed block stays out of use while the last 32 MB freed are held back: enough to catch a late use,
# and a test process no longer touches fresh pages for every block it takes (the default holds 256 MB).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0:quarantine_size_mb=32}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Most end-to-end cases spend more time waiting on the simulated drive's line than computing: two per core
# keep a small machine busy.
ctest --test-dir "$BUILD_DIR" -j "$((2 * JOBS))" --output-on-failure --no-tests=error "$@"
