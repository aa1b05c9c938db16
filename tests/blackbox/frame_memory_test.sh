# Each frame the window draws takes and frees a few buffers the size of the
# window. While frames come close together (real keys typed into the code) the
# interface process keeps them: its page faults per key stay far under one
# buffer's pages. Once the keys stop, only the caret's lone blinks are drawn,
# and the buffers go back: the heap's resident size falls by at least one
# buffer from what it held while typing. Counts from /proc, no time goal.
source "$(dirname "$0")/lib.sh"
fresh_home

SITE="$SCRATCH/site"
mkdir -p "$SITE"
printf '<!doctype html>\n<html lang="en">\n<head>\n<title>Frames</title>\n</head>\n<body>\n<h1>Frames</h1>\n<p>Keys go here.</p>\n</body>\n</html>\n' > "$SITE/index.html"
export SITE
export KEYS=30

one_run() {
  local pid win
  open_window "$SITE" || return
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo "buffer-kb $((WIDTH * HEIGHT * 4 / 1024))"
  xdotool windowfocus --sync "$win" 2>/dev/null
  sleep 3
  xdotool mousemove --window "$win" $((WIDTH / 5)) $((HEIGHT / 5)) click 1
  sleep 1
  faults() { awk '{ print $10 }' "/proc/$pid/stat"; }
  heap_kb() { awk '/\[heap\]$/ { found = 1 } found && /^Rss:/ { print $2; exit }' "/proc/$pid/smaps"; }
  local before after i kb typing=0 rested=
  # The first keys bring the buffers in; the count starts after them.
  for i in 1 2 3 4 5; do xdotool key --window "$win" x; sleep 0.1; done
  before=$(faults)
  for ((i = 0; i < KEYS; i++)); do
    xdotool key --window "$win" x
    sleep 0.1
    kb=$(heap_kb)
    ((kb > typing)) && typing=$kb
  done
  after=$(faults)
  echo "faults $(((after - before) / KEYS))"
  echo "heap-typing $typing"
  # The least of a few readings: one may fall inside a blink's frame.
  sleep 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    kb=$(heap_kb)
    if [[ -z $rested ]] || ((kb < rested)); then rested=$kb; fi
    sleep 0.1
  done
  echo "heap-rested $rested"
  close_window
}

out=$(in_display one_run 2>/dev/null)
[[ $(tail -1 <<<"$out") == ran ]] || fail "the run: $(tail -1 <<<"$out")"
value() { sed -n "s/^$1 //p" <<<"$out"; }
# A buffer of the whole window is about a thousand pages; a frame used to take three afresh.
per_key=$(value faults)
if [[ -n $per_key ]] && ((per_key < 400)); then pass "typing: $per_key page faults per key in the interface process"
else fail "typing: $per_key page faults per key in the interface process (fresh buffers for the frames)"; fi
typing=$(value heap-typing) rested=$(value heap-rested) buffer=$(value buffer-kb)
if [[ -n $typing && -n $rested && -n $buffer ]] && ((rested + buffer <= typing)); then
  pass "keys stopped: the heap went from $typing kB while typing to $rested kB (a buffer is $buffer kB)"
else
  fail "keys stopped: the heap did not fall by a buffer ($typing kB at most while typing, then $rested kB; a buffer is $buffer kB)"
fi
finish
