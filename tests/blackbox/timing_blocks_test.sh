# The self-test's four timing blocks in the real window, each started by its
# filter word: every block writes all its rows with their figures (printed on
# the PASS lines, to read, never judged by speed), after the ordinary tests its
# word picks by name; the 40 reopens lose no load. The runs go side by side.
source "$(dirname "$0")/lib.sh"
fresh_home

STARTED=$(date +%s%3N)
for word in lost perf huge drag; do start_mode "$word" 240 "--self-test=$word"; done
wait

for word in lost perf huge drag; do
  ended "$word" "the $word timing block"
  node "$ROOT/tests/blackbox/report_rows.mjs" self-test "$(logs "$word")/selftest-latest.json" "$STARTED" || FAILED=1
done
finish
