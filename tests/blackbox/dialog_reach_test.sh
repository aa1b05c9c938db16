# While a dialog is open the rest of the window is out of reach, under the real
# pointer and keys (xdotool under Xvfb): a click on the code behind the scrim
# leaves the focus in the dialog's name field, so the letters typed after it
# name the new file and none reaches the page.
source "$(dirname "$0")/lib.sh"
fresh_home

reach_session() {
  "$TRELVIK" "$DIR/index.html" 2>/dev/null &
  local pid=$! win
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -z $win ]] && echo "not mapped"
  sleep 2.5
  press() { xdotool key "$@"; sleep 0.4; }
  xdotool mousemove --window "$win" 300 400 click 1
  sleep 0.3
  press ctrl+shift+n
  sleep 1.5
  xdotool type --delay 30 "first"
  sleep 0.5
  xdotool mousemove --window "$win" 300 400 click 1
  sleep 0.3
  xdotool type --delay 30 "x"
  sleep 1
  press Return
  sleep 1.5
  press ctrl+s
  sleep 1
  press ctrl+q
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}

DIR="$SCRATCH/site"
mkdir -p "$DIR"
printf '<p>Home</p>\n' >"$DIR/index.html"
out=$(DIR="$DIR" in_display reach_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' ')
page=$(cat "$DIR/index.html")
if [[ -f $DIR/firstx.html && $page == "<p>Home</p>" ]]; then
  pass "a click behind the dialog keeps the focus in its field; the page gets no letter"
else
  fail "a click behind the dialog: $out; files: $(ls "$DIR" | tr '\n' ' '); index.html: $page"
fi
finish
