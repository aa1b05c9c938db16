# One short run of the start-up benchmark: it finds the window and the Welcome
# screen's main button and reads every process's figures. Only that it measures
# is checked here; how fast is for the benchmark's own runs to show.
source "$(dirname "$0")/lib.sh"

out=$("$ROOT/scripts/bench-startup" --runs 1 --settle-ms 1000 --idle-ms 500 2>&1)
echo "$out"
if [[ $out == *"1 of 1 runs"* ]]; then pass "start-up benchmark saw the window and the main button"; else fail "start-up benchmark: no figures"; fi
missing=()
for row in "exec -> window mapped" "exec -> content on screen" "trelvik " "WebKitWebProcess" "all together" \
  "CPU to that point" "idle CPU"; do
  [[ $out == *"$row"* ]] || missing+=("$row")
done
if ((${#missing[@]} == 0)); then pass "start-up benchmark prints every row"; else fail "start-up benchmark rows missing: ${missing[*]}"; fi
finish
