# The open panel of Ctrl+O under Xvfb: a close request while it is up waits,
# and runs once the panel is cancelled; a file typed into it opens.
source "$(dirname "$0")/lib.sh"
fresh_home

# MODE=close: PICKED open and changed, SIGTERM with the panel up, Escape, then
# Return for the page's question about the change. MODE=choose: type PICKED, Enter.
panel_session() {
  panel_window() {  # a window of the process other than the main one
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" --name "" 2>/dev/null); do
      [[ $w != "$win" ]] && { echo "$w"; return; }
    done
  }
  if [[ $MODE == close ]]; then "$TRELVIK" "$PICKED" 2>/dev/null & else "$TRELVIK" 2>/dev/null & fi
  local pid=$! win panel i
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -z $win ]] && echo "not mapped"
  sleep 2
  if [[ $MODE == close ]]; then
    xdotool mousemove --window "$win" 300 400 click 1  # into the editor
    xdotool key ctrl+End
    xdotool type "changed"
    sleep 0.5
  else
    xdotool mousemove --window "$win" 400 300 click 1
  fi
  xdotool key ctrl+o
  for i in $(seq 100); do panel=$(panel_window); [[ -n $panel ]] && break; sleep 0.1; done
  [[ -z $panel ]] && echo "no panel"
  sleep 0.5
  xdotool windowfocus --sync "$panel" 2>/dev/null
  if [[ $MODE == close ]]; then
    kill -TERM "$pid"
    sleep 1.5
    kill -0 "$pid" 2>/dev/null && echo "alive with the panel up" || echo "gone while the panel was up"
    xdotool key Escape
    sleep 1.5
    xdotool key Return
  else
    xdotool key ctrl+l
    sleep 0.3
    xdotool type --delay 5 "$PICKED"
    sleep 0.3
    xdotool key Return
    for i in $(seq 50); do [[ -z $(panel_window) ]] && break; sleep 0.1; done
    sleep 2
    xdotool key ctrl+q
  fi
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}
export MODE=close PICKED="$SCRATCH/site/hello.html"
mkdir -p "$SCRATCH/site"
printf '<!doctype html>\n<title>Hello</title>\n<p>Hello</p>\n' >"$PICKED"
out=$(in_display panel_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' ')
log="$XDG_STATE_HOME/org.trelvik.Trelvik/errors.log"
if [[ $out == "alive with the panel up status 0 " && ! -s $log ]] && grep -q changed "$PICKED"; then
  pass "a close request during the open panel waits for it; cancel answers, then the close asks and saves"
else
  fail "deferred close: $out; errors.log: $(head -c 400 "$log" 2>&1); file: $(cat "$PICKED")"
fi

rm -f "$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json"
export MODE=choose
out=$(in_display panel_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' ')
# The tab it opened is in the session the page stores on the way out.
prefs="$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json"
if [[ $out == "status 0 " && ! -s $log ]] && grep -q "\"$PICKED\"" "$prefs"; then
  pass "a file typed into the open panel opens"
else
  fail "choose a file: $out; errors.log: $(head -c 400 "$log" 2>&1); prefs: $(head -c 600 "$prefs" 2>&1)"
fi
finish
