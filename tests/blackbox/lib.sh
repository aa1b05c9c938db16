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
    bash -c "$(declare -p TRELVIK ROOT); $(declare -f "$1" open_window close_window); $1"
}

# For a function run in_display (they travel with it): open_window ARGS starts
# the binary with ARGS and waits for its window, setting the caller's pid and
# win; a window that never maps prints "not mapped" and fails.
open_window() {
  "$TRELVIK" "$@" >/dev/null 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -n $win ]] && return 0
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  echo "not mapped"
  return 1
}

# close_window asks the binary to quit (killed after 10 s) and prints "ran",
# which the check looks for last.
close_window() {
  kill -TERM "$pid"
  (sleep 10 && kill -KILL "$pid" 2>/dev/null) &
  wait "$pid" 2>/dev/null
  echo "ran"
}

# Runs a node script of real-key cases (tests/blackbox/NAME) under one display
# with the binary, the log folder and the site folder (LOGS and SITE, exported).
run_cases() {
  export CASES="$ROOT/tests/blackbox/$1"
  drive_cases() { node "$CASES" "$TRELVIK" "$LOGS" "$SITE"; }
  in_display drive_cases 2>/dev/null | grep -v SpiRegistry
  local status=${PIPESTATUS[0]}
  ((status == 0)) || FAILED=1
}

# Prints "ok", "missing" or "failed: ..." for one self-test row of the last
# run: row_result LOG_FOLDER ROW_NAME.
row_result() {
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const row = r.results.find((x) => x.name === process.argv[2]);
    console.log(!row ? "missing" : row.ok ? "ok" : "failed: " + row.error);' "$1/selftest-latest.json" "$2" 2>&1
}

pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; FAILED=1; }
FAILED=0
finish() { exit "$FAILED"; }

# Runs of the application's test modes (--self-test, --smoke-test), each in
# the background with its own display and folders; fresh_home first.
# Runs the binary once under a time bound; prints its exit status and the
# window's size while it was up.
run_mode() {
  "$TRELVIK" $MODE_ARGS >/dev/null 2>&1 &
  local pid=$!
  local win geometry
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -n $win ]] && geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
  local waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < MODE_LIMIT)); do sleep 1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    # An overdue run may sit in a question that waits for its web view; the
    # second signal cannot be refused.
    kill "$pid"
    (sleep 10 && kill -KILL "$pid" 2>/dev/null) &
    wait "$pid"
    echo "timeout ${geometry:-none}"
    return
  fi
  wait "$pid"
  echo "status=$? ${geometry:-none}"
}

# start_mode NAME LIMIT ARGS...: one run in the background with its own folders.
start_mode() {
  local dir="$SCRATCH/$1" limit=$2
  shift 2
  mkdir -p "$dir/home" "$dir/config" "$dir/state"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" MODE_ARGS="$*" MODE_LIMIT=$limit \
    in_display run_mode 2>/dev/null | tail -1 > "$dir/result" &
}

# ended NAME LABEL: the run's status line; sets SIZE to the window's size.
ended() {
  local result
  result=$(cat "$SCRATCH/$1/result")
  if [[ $result == status=0* ]]; then pass "$2: quit with status 0"; else fail "$2: ended with $result"; fi
  SIZE=${result#* }
}
logs() { echo "$SCRATCH/$1/state/org.trelvik.Trelvik"; }

# shadow_photos ROW NAME WHAT: runs the self-test row ROW, which photographs a dialog
# with its shadow picture (LOGS/NAME-picture.png) and with the engine's own shadow
# (LOGS/NAME-engine.png) and writes the box (LOGS/NAME.txt); every band round the
# box where the shadow falls must match in both to within a few steps.
shadow_photos() {
  export ROW=$1
  local logs="$XDG_STATE_HOME/org.trelvik.Trelvik" name=$2 what=$3 result row
  run_row() { "$TRELVIK" "--self-test=$ROW" >/dev/null 2>&1; echo "status=$?"; }
  result=$(in_display run_row 2>/dev/null | tail -1)
  [[ $result == status=0 ]] && pass "self-test row: quit with status 0" || fail "self-test row: $result"
  row=$(row_result "$logs" "$ROW")
  [[ $row == ok ]] && pass "self-test row" || fail "self-test row: $row"
  local picture="$logs/$name-picture.png" engine="$logs/$name-engine.png"
  if [[ ! -s $picture || ! -s $engine || ! -s $logs/$name.txt ]]; then
    fail "no photographs of $what"
    return
  fi
  local left top right bottom
  read -r left top right bottom <"$logs/$name.txt"
  node "$ROOT/tests/blackbox/shadow_bands.mjs" "$picture" "$engine" "$left" "$top" "$right" "$bottom" || FAILED=1
}
