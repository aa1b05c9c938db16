# The application's own test modes in the real window: the self-test (all its
# tests, and apart from them the rows of our own) and the smoke test write their
# reports into the log folder and quit with status 0; every row of the reports
# becomes one PASS or FAIL line here. The runs go side by side, each with its own
# display and folders, inside the runner's 600 s.
source "$(dirname "$0")/lib.sh"
fresh_home

STARTED=$(date +%s%3N)
start_mode all 540 --self-test
start_mode own 300 --self-test=own-rows
start_mode none 120 --self-test=no-test-is-named-this
start_mode smoke 540 --smoke-test
wait

ended all "self-test"
node "$ROOT/tests/blackbox/report_rows.mjs" self-test "$(logs all)/selftest-latest.json" "$STARTED" || FAILED=1

ended own "self-test of the rows of our own"
node "$ROOT/tests/blackbox/report_rows.mjs" self-test "$(logs own)/selftest-latest.json" "$STARTED" || FAILED=1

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
