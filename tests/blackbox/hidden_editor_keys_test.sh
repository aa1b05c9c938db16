# Real keys (xdotool under Xvfb) never reach the editor of a tab that is not
# shown: two pages of one folder, both shown once, then Escape and Tab (the
# editor's way out by keys) and a letter typed; only the shown page gets it.
source "$(dirname "$0")/lib.sh"
fresh_home

keys_session() {
  "$TRELVIK" "$DIR/a.html" "$DIR/b.html" 2>/dev/null &
  local pid=$! win
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -z $win ]] && echo "not mapped"
  sleep 2.5
  press() { xdotool key "$@"; sleep 0.4; }
  xdotool mousemove --window "$win" 300 400 click 1
  sleep 0.3
  press ctrl+Tab
  press ctrl+Tab
  press ctrl+End
  press Escape
  press Tab
  xdotool type --delay 30 "Z"
  sleep 0.3
  press ctrl+s
  sleep 1
  press ctrl+q
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}

DIR="$SCRATCH/pages"
mkdir -p "$DIR"
printf '<p>a</p>\n' >"$DIR/a.html"
printf '<p>b</p>\n' >"$DIR/b.html"
out=$(DIR="$DIR" in_display keys_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' ')
a=$(cat "$DIR/a.html")
b=$(cat "$DIR/b.html")
if [[ $b == "<p>b</p>" && $a == *Z* ]]; then
  pass "a letter after Escape and Tab goes to the shown page only"
else
  fail "after Escape and Tab: $out; a.html: $a; b.html: $b"
fi
finish
