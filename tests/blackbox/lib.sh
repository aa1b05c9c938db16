# Shared helpers for the black-box checks of the real binary.
# Each check runs with a fresh HOME and XDG folders, under its own Xvfb and session bus.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TRELVIK="$ROOT/build/bin/trelvik"

fresh_home() {
  SCRATCH=$(mktemp -d /tmp/trelvik-check-XXXXXX)
  export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/config" XDG_STATE_HOME="$SCRATCH/state" \
    XDG_CACHE_HOME="$SCRATCH/cache" XDG_DATA_HOME="$SCRATCH/data"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  trap 'rm -rf "$SCRATCH"' EXIT
}

# in_display FUNCTION: runs a shell function of the check with a private X
# server and session bus (xvfb-run is a POSIX shell script, so the function
# travels as text, not as an exported function).
in_display() {
  xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- \
    bash -c "$(declare -p TRELVIK ROOT); $(declare -f "$1"); $1"
}

pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; FAILED=1; }
FAILED=0
finish() { exit "$FAILED"; }
