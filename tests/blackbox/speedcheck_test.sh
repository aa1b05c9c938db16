# The speed check in the real window: the report is written twice (time-stamped
# and latest), holds every row and side report in its place and shape with no
# problem, and the run idles 30 s and quits with status 0. Two runs side by side,
# one with a launcher's start time and one without.
source "$(dirname "$0")/lib.sh"
fresh_home

check() {
  # The TERM at the bound reaches WebKit's processes too (timeout signals its
  # group), and Trelvik then waits on a page that cannot answer: the KILL ends it.
  timeout -k 10 400 "$TRELVIK" --speed-check $START_ARG >/dev/null 2>&1
  echo "status=$? quit=$(date +%s%3N)"
}

# speed_run NAME [START_ARG]: one run with its own folders, in the background.
speed_run() {
  local dir="$SCRATCH/$1"
  mkdir -p "$dir/home" "$dir/config" "$dir/state" "$dir/tmp"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" TMPDIR="$dir/tmp" START_ARG=$2 \
    in_display check 2>/dev/null | tail -1 > "$dir/result" &
}

started=$(date +%s%3N)
speed_run plain
speed_run timed "--speed-start=$started"
wait

for name in plain timed; do
  logs="$SCRATCH/$name/state/org.trelvik.Trelvik"
  result=$(cat "$SCRATCH/$name/result")
  if [[ $result == status=0\ * ]]; then pass "speed check ($name): quit with status 0"; else fail "speed check ($name): ended with $result"; fi
  stamped=$(cd "$logs" 2>/dev/null && ls speed-*.json | grep -v '^speed-latest\.json$' | head -1)
  if [[ -n $stamped && $stamped =~ ^speed-[0-9T-]+Z\.json$ ]] && cmp -s "$logs/$stamped" "$logs/speed-latest.json"; then
    pass "speed check ($name): the same report under $stamped and speed-latest.json"
  else
    fail "speed check ($name): reports: $(ls "$logs" 2>/dev/null | tr '\n' ' ')"
  fi
  quit=${result##*quit=}
  [[ $name == timed ]] && speed_start=$started || speed_start=
  node "$ROOT/tests/blackbox/speed_report.mjs" "speed check ($name)" "$logs/speed-latest.json" "$started" "$quit" \
    $speed_start || FAILED=1
done
finish
