# The application's own test modes in the real window: the self-test and the
# smoke test write their reports into the log folder and quit with status 0;
# every row of the reports becomes one PASS or FAIL line here.
source "$(dirname "$0")/lib.sh"
fresh_home
LOGS="$XDG_STATE_HOME/org.trelvik.Trelvik"

now_ms() { date +%s%3N; }

# mode ARGS...: runs the binary once under a time bound; prints its exit status
# and the window's size while it was up.
mode() {
  "$TRELVIK" $MODE_ARGS >/dev/null 2>&1 &
  local pid=$!
  local win geometry
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -n $win ]] && geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
  local waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < MODE_LIMIT)); do sleep 1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid"; echo "timeout ${geometry:-none}"; return; fi
  wait "$pid"
  echo "status=$? ${geometry:-none}"
}
export MODE_ARGS MODE_LIMIT

run_mode() {
  local label=$1 limit=$2
  shift 2
  MODE_ARGS="$*" MODE_LIMIT=$limit
  STARTED=$(now_ms)
  RESULT=$(in_display mode 2>/dev/null | tail -1)
  if [[ $RESULT == status=0* ]]; then pass "$label: quit with status 0"; else fail "$label: ended with $RESULT"; fi
  SIZE=${RESULT#* }
}

run_mode "self-test" 600 --self-test
node "$ROOT/tests/blackbox/report_rows.mjs" self-test "$LOGS/selftest-latest.json" "$STARTED" || FAILED=1

run_mode "self-test with a filter that matches nothing" 120 --self-test=no-test-is-named-this
if node -e '
  const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const fresh = Date.parse(r.createdAt) >= Number(process.argv[2]);
  process.exit(fresh && r.total === 0 && r.filter === "no-test-is-named-this" && r.minTests === 202 ? 0 : 1);
' "$LOGS/selftest-latest.json" "$STARTED"; then
  pass "self-test: a filter that matches no test writes total 0, the filter and minTests 202"
else
  fail "self-test: the no-match report is wrong: $(head -c 400 "$LOGS/selftest-latest.json" 2>/dev/null)"
fi

run_mode "smoke test" 600 --smoke-test
node "$ROOT/tests/blackbox/report_rows.mjs" smoke "$LOGS/smoke-latest.json" "$STARTED" ${SIZE/x/ } || FAILED=1
finish
