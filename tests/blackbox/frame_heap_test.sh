# While the window draws frame after frame (real keys typed into the code), the
# interface process does not take fresh memory from the system for each frame:
# its page faults per key stay far under one window-sized buffer's pages. Once
# drawing rests, what its heap kept for the next frame goes back (its resident size drops).
# Counts from /proc, no time goal.
source "$(dirname "$0")/lib.sh"
fresh_home

SITE="$SCRATCH/site"
mkdir -p "$SITE"
printf '<!doctype html>\n<html lang="en">\n<head>\n<title>Frames</title>\n</head>\n<body>\n<h1>Frames</h1>\n<p>Keys go here.</p>\n</body>\n</html>\n' > "$SITE/index.html"
export SITE
export KEYS=30

one_run() {
  "$TRELVIK" "$SITE" >/dev/null 2>&1 &
  local pid=$! win
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  if [[ -z $win ]]; then kill -KILL "$pid"; wait "$pid" 2>/dev/null; echo "not mapped"; return; fi
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool windowfocus --sync "$win" 2>/dev/null
  sleep 3
  xdotool mousemove --window "$win" $((WIDTH / 5)) $((HEIGHT / 5)) click 1
  sleep 1
  faults() { awk '{ print $10 }' "/proc/$pid/stat"; }
  heap_kb() { awk '/\[heap\]/ { getline; while ($1 != "Rss:") getline; print $2; exit }' "/proc/$pid/smaps"; }
  local before after i
  # The first keys warm the heap up; the count starts after them.
  for i in 1 2 3 4 5; do xdotool key --window "$win" x; sleep 0.15; done
  before=$(faults)
  for ((i = 0; i < KEYS; i++)); do xdotool key --window "$win" x; sleep 0.15; done
  after=$(faults)
  echo "faults $(((after - before) / KEYS))"
  echo "heap-typing $(heap_kb)"
  # The web view's own caret blinks on for a few seconds after the last key.
  sleep 9
  echo "heap-rested $(heap_kb)"
  kill -TERM "$pid"
  (sleep 10 && kill -KILL "$pid" 2>/dev/null) &
  wait "$pid" 2>/dev/null
  echo "ran"
}

out=$(in_display one_run 2>/dev/null)
[[ $(tail -1 <<<"$out") == ran ]] || fail "the run: $(tail -1 <<<"$out")"
value() { sed -n "s/^$1 //p" <<<"$out"; }
# One 1280x776 buffer is about 970 pages; a frame used to take three afresh.
per_key=$(value faults)
if [[ -n $per_key ]] && ((per_key < 400)); then pass "typing: $per_key page faults per key in the interface process"
else fail "typing: $per_key page faults per key in the interface process (fresh buffers for every frame)"; fi
typing=$(value heap-typing) rested=$(value heap-rested)
if [[ -n $typing && -n $rested ]] && ((rested + 4096 <= typing)); then pass "rest: the heap went from $typing to $rested kB"
else fail "rest: the heap kept what it held while typing ($typing kB, then $rested kB)"; fi
finish
