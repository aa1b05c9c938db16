# The application's own test modes in the real window: the self-test (all its
# tests, and apart from them the rows of our own) and the smoke test write their
# reports into the log folder and quit with status 0; every row of the reports
# becomes one PASS or FAIL line here. The runs go side by side, each with its own
# display and folders, inside the runner's 600 s.
source "$(dirname "$0")/lib.sh"
fresh_home

# Runs the binary once under a time bound; prints its exit status and the
# window's size while it was up.
mode() {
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
    in_display mode 2>/dev/null | tail -1 > "$dir/result" &
}

# ended NAME LABEL: the run's status line; sets SIZE to the window's size.
ended() {
  local result
  result=$(cat "$SCRATCH/$1/result")
  if [[ $result == status=0* ]]; then pass "$2: quit with status 0"; else fail "$2: ended with $result"; fi
  SIZE=${result#* }
}
logs() { echo "$SCRATCH/$1/state/org.trelvik.Trelvik"; }

STARTED=$(date +%s%3N)
start_mode all 540 --self-test
start_mode more 300 --self-test=more
start_mode none 120 --self-test=no-test-is-named-this
start_mode smoke 540 --smoke-test
wait

ended all "self-test"
node "$ROOT/tests/blackbox/report_rows.mjs" self-test "$(logs all)/selftest-latest.json" "$STARTED" || FAILED=1

ended more "self-test of the rows of our own"
node "$ROOT/tests/blackbox/report_rows.mjs" self-test "$(logs more)/selftest-latest.json" "$STARTED" || FAILED=1

ended none "self-test with a filter that matches nothing"
if node -e '
  const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const fresh = Date.parse(r.createdAt) >= Number(process.argv[2]);
  process.exit(fresh && r.total === 0 && r.filter === "no-test-is-named-this" && r.minTests === 202 ? 0 : 1);
' "$(logs none)/selftest-latest.json" "$STARTED"; then
  pass "self-test: a filter that matches no test writes total 0, the filter and minTests 202"
else
  fail "self-test: the no-match report is wrong: $(head -c 400 "$(logs none)/selftest-latest.json" 2>/dev/null)"
fi

ended smoke "smoke test"
node "$ROOT/tests/blackbox/report_rows.mjs" smoke "$(logs smoke)/smoke-latest.json" "$STARTED" ${SIZE/x/ } || FAILED=1
finish
