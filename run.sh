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
        wait "$SIM_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The simulated drive answers on a pseudo-terminal linked into the application folder. The port the
# program is set to ([LineSetting] Port of VUZ.INI, COM1 when unset) is mapped to that link, and the
# drive takes the node the program addresses ([General] AxisAddress, 0 when unset).
ini_value() {
    local ini="$APP_HOME/VUZ.INI" wanted_section="$1" wanted_key="$2"
    [ -f "$ini" ] || return 0
    tr -d '\r' <"$ini" | awk -F= -v s="$wanted_section" -v k="$wanted_key" '
        /^[ \t]*\[/ { section = tolower($0); gsub(/[][ \t]/, "", section); next }
        section == s { key = tolower($1); gsub(/[ \t]/, "", key); if (key == k) { gsub(/[ \t]/, "", $2); print $2; exit } }'
}

configured_port() {
    local port
    port=$(ini_value linesetting port)
    case "$port" in
        '' | *[!0-9]* | 0) echo 1 ;;
        *) echo "$port" ;;
    esac
}

configured_node() {
    local axis
    axis=$(ini_value general axisaddress)
    case "$axis" in
        '' | *[!0-9]*) echo 0 ;;
        *) printf '%X' "$axis" | cut -c1 ;;
    esac
}

if [ -x "$BUILD_DIR/bin/drivesim" ]; then
    LINK="$APP_HOME/drivesim.tty"
    PORT=$(configured_port)
    rm -f "$LINK"
    "$BUILD_DIR/bin/drivesim" --link "$LINK" --node "$(configured_node)" --database "$APP_HOME/Quintaver.mdb" \
        --transcript "$APP_HOME/drivesim-transcript.log" >/dev/null &
    SIM_PID=$!
    for _ in $(seq 50); do
        [ -e "$LINK" ] && break
        if ! kill -0 "$SIM_PID" 2>/dev/null; then
            echo "run.sh: the simulated drive did not start" >&2
            SIM_PID=""
            break
        fi
        sleep 0.1
    done
    if [ -n "$SIM_PID" ]; then
        "$BUILD_DIR/bin/drivesim" --write-portmap "$APP_HOME/VUZ.INI" --port "$PORT" --link "$LINK" ||
            echo "run.sh: could not map COM$PORT to the simulated drive in VUZ.INI" >&2
        echo "run.sh: simulated drive on COM$PORT ($LINK), transcript $APP_HOME/drivesim-transcript.log"
    fi
fi

export QUINTAVER_HOME="$APP_HOME"
"$BUILD_DIR/bin/quintaver" "$@"
