#!/usr/bin/env bash
# Sets up, builds a Release build and starts Quintaver connected to the simulated drive.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quintaver_install_deps

BUILD_DIR=${QUINTAVER_RUN_BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAVER_BUILD_TESTS=OFF -DQUINTAVER_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"

# A writable application folder under the user's data directory. Files the user
# changes there (VUZ.INI, motor files) are never overwritten.
APP_HOME=${QUINTAVER_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/Quintaver}
mkdir -p "$APP_HOME"
(cd "$BUILD_DIR/bin" && find . -type f \( -name '*.mdb' -o -name '*.dic' -o -name '*.html' -o -name '*.HLP' \) \
    -exec cp -f --parents {} "$APP_HOME/" \;)
if [ -d "$BUILD_DIR/bin/Motors" ]; then
    cp -rn "$BUILD_DIR/bin/Motors" "$APP_HOME/"
fi

SIM_PID=""
cleanup() {
    if [ -n "$SIM_PID" ]; then
        kill "$SIM_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT

if [ -x "$BUILD_DIR/bin/drivesim" ]; then
    LINK="$APP_HOME/drivesim.tty"
    "$BUILD_DIR/bin/drivesim" --link "$LINK" --database "$APP_HOME/Quintaver.mdb" \
        --transcript "$APP_HOME/drivesim-transcript.log" &
    SIM_PID=$!
    # Port 1 of the program is the simulated drive.
    "$BUILD_DIR/bin/drivesim" --write-portmap "$APP_HOME/VUZ.INI" --port 1 --link "$LINK" || true
fi

export QUINTAVER_HOME="$APP_HOME"
"$BUILD_DIR/bin/quintaver" "$@"
