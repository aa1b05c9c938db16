# The open panel of Ctrl+O under Xvfb: a close request while it is up waits,
# and runs once the panel is cancelled; a file typed into it opens.
source "$(dirname "$0")/lib.sh"
fresh_home

# MODE=close: PICKED open and changed, SIGTERM with the panel up, Escape, then
# Return for the page's question about the change. MODE=choose: type PICKED, Enter.
panel_session() {
  new_window() {  # a window of the process that was not there before the key
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" --name "" 2>/dev/null); do
      [[ " $known " != *" $w "* ]] && { echo "$w"; return; }
    done
  }
  if [[ $MODE == close ]]; then "$TRELVIK" "$PICKED" 2>/dev/null & else "$TRELVIK" 2>/dev/null & fi
  local pid=$! win panel known i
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
  known=$(xdotool search --onlyvisible --pid "$pid" --name "" 2>/dev/null | tr '\n' ' ')
  xdotool key ctrl+o
  for i in $(seq 100); do panel=$(new_window); [[ -n $panel ]] && break; sleep 0.1; done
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
    for i in $(seq 50); do [[ -z $(new_window) ]] && break; sleep 0.1; done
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

# Save a Copy's "Choose a place" shows the folder panel. MODE=cancel: Escape
# answers null and the copy goes to the place shown before; MODE=choose: the
# folder typed into the panel becomes the place. Return then saves the copy.
folder_session() {
  new_window() {  # a window of the process that was not there before the click
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" --name "" 2>/dev/null); do
      [[ " $known " != *" $w "* ]] && { echo "$w"; return; }
    done
  }
  "$TRELVIK" "$PICKED" 2>/dev/null &
  local pid=$! win panel known i
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  sleep 2.5
  xdotool mousemove --window "$win" 300 400 click 1
  xdotool key ctrl+shift+s
  sleep 1
  known=$(xdotool search --onlyvisible --pid "$pid" --name "" 2>/dev/null | tr '\n' ' ')
  # The dialog's "Choose a place" button, in a fresh 1280 x 800 window.
  xdotool mousemove --window "$win" 816 410 click 1
  for i in $(seq 100); do panel=$(new_window); [[ -n $panel ]] && break; sleep 0.1; done
  [[ -z $panel ]] && echo "no panel"
  sleep 0.5
  xdotool windowfocus --sync "$panel" 2>/dev/null
  if [[ $MODE == cancel ]]; then
    xdotool key Escape
  else
    xdotool key ctrl+l
    sleep 0.3
    xdotool type --delay 5 "$PLACE/"
    sleep 0.3
    xdotool key Return
  fi
  sleep 1.5
  xdotool key Return
  sleep 2
  xdotool key ctrl+q
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}
export PLACE="$SCRATCH/place"
mkdir -p "$PLACE"
rm -f "$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json"
export MODE=cancel
out=$(in_display folder_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' ')
if [[ $out == "status 0 " && ! -s $log && -f "$SCRATCH/site copy/hello.html" && -z $(ls "$PLACE") ]]; then
  pass "a cancelled folder panel answers null: the copy goes where the dialog said before"
else
  fail "cancel the folder panel: $out; errors.log: $(head -c 400 "$log" 2>&1); $(ls "$SCRATCH" "$PLACE" | tr '\n' ' ')"
fi
rm -f "$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json"
export MODE=choose
out=$(in_display folder_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' ')
if [[ $out == "status 0 " && ! -s $log && -f "$PLACE/site copy/hello.html" ]]; then
  pass "a folder typed into the folder panel is where the copy is saved"
else
  fail "choose a folder: $out; errors.log: $(head -c 400 "$log" 2>&1); $(ls "$PLACE" | tr '\n' ' ')"
fi
finish
