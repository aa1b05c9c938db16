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
# Where the time goes: the program's own marks from its start to its first frame, in order.
split=$(sed -n '/^where the time goes/,/^memory/p' <<<"$out" | sed -nE 's/^ *[0-9.]+ +\+ *-?[0-9.]+ +//p' | sed -E 's/ \([0-9]+ runs\)$//')
want=("main" "page load started" "set-up done" "first page file asked" "command get_app_config" "window shown" "first frame drawn")
got=$(for mark in "${want[@]}"; do grep -x -n -F "$mark" <<<"$split" | cut -d: -f1 | head -1; done | tr '\n' ' ')
if [[ $got =~ ^([0-9]+\ ){7}$ ]] && [[ $(tr ' ' '\n' <<<"$got" | grep . | sort -n | tr '\n' ' ') == "$got" ]]; then
  pass "start-up benchmark splits the time to the window by the program's marks, in order"
else
  fail "start-up benchmark split: lines ${got:-none} of: $split"
fi
# With projects open, their pages shown in turn by keys: no Welcome button, and the memory read after the keys.
out=$("$ROOT/scripts/bench-startup" --runs 1 --projects 2 --idle-ms 500 2>&1)
if [[ $out == *"1 of 1 runs"* && $out == *"2 projects shown in turn"* && $out == *"all together"* ]]; then
  pass "start-up benchmark with two projects gives the memory after their pages were shown"
else
  fail "start-up benchmark with two projects: $out"
fi
# A file given at start: the time to its page in the preview.
out=$("$ROOT/scripts/bench-startup" --runs 1 --projects 1 --page-shown --idle-ms 500 2>&1)
if [[ $out == *"1 of 1 runs"* && $out == *"exec -> first page shown"* ]]; then
  pass "start-up benchmark times a project given at start to its page on screen"
else
  fail "start-up benchmark with a project's page: $out"
fi
finish
