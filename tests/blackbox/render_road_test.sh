# The drawing road under Xvfb, where OpenGL can only be a software rasteriser:
# a test run names it once on standard error, a learner's run says nothing.
source "$(dirname "$0")/lib.sh"
fresh_home

run_once() {
  "$TRELVIK" $FLAGS 2>"$ERRORS" &
  local pid=$!
  timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' >/dev/null 2>&1 || echo "not mapped"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
export ERRORS="$SCRATCH/stderr"

FLAGS=--self-test=no-test-is-named-this in_display run_once >/dev/null 2>&1
lines=$(grep -c '^Trelvik: drawing ' "$ERRORS")
cpu=$(grep -c '^Trelvik: drawing on the CPU: .' "$ERRORS")
if [[ $lines == 1 && $cpu == 1 ]]; then
  pass "a test run names the CPU road once: $(grep '^Trelvik: drawing ' "$ERRORS")"
else
  fail "road lines in a test run: $(grep '^Trelvik: drawing ' "$ERRORS" | head -3) (of $(wc -l <"$ERRORS") lines)"
fi

FLAGS= in_display run_once >/dev/null 2>&1
if ! grep -q '^Trelvik: drawing ' "$ERRORS"; then pass "a learner's run does not name the road"; else fail "a learner's run named the road"; fi
finish
