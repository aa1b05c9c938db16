# The close road and prefs.json in the real binary: a clean SIGTERM stores the
# window size in the file's exact layout; a small stored size comes back raised;
# a configuration folder that cannot be made stops the start.
source "$(dirname "$0")/lib.sh"
fresh_home

# Starts the binary, waits until its window is mapped, optionally resizes it,
# then sends SIGTERM and prints the exit status.
term_after_map() {
  "$TRELVIK" &
  local pid=$! win
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -z $win ]] && echo "not mapped"
  if [[ -n ${RESIZE:-} && -n $win ]]; then
    xdotool windowsize "$win" $RESIZE
    sleep 1
  fi
  kill -TERM "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 100)); do sleep 0.1; waited=$((waited + 1)); done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}

prefs="$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json"
expected=$(printf '{\n  "textSize": 16,\n  "savePlace": null,\n  "tried": [],\n  "typingHelpers": true,\n  "autosave": false,\n  "session": null,\n  "windowSize": {\n    "width": %s,\n    "height": %s\n  }\n}' 1280.0 800.0)

out=$(in_display term_after_map 2>/dev/null | tail -1)
if [[ $out == "status 0" && -f $prefs && "$(cat "$prefs")" == "$expected" ]]; then
  pass "SIGTERM stores 1280.0 x 800.0 in the exact layout and exits 0"
else
  fail "SIGTERM: $out; prefs.json: $(cat "$prefs" 2>&1)"
fi

printf '{"windowSize": [800, 500], "autosave": true}' > "$prefs"
out=$(in_display term_after_map 2>/dev/null | tail -1)
if [[ $out == "status 0" ]] && grep -q '"width": 960.0,' "$prefs" && grep -q '"height": 600.0$' "$prefs" &&
  grep -q '"autosave": true,' "$prefs"; then
  pass "a stored 800 x 500 comes back as 960.0 x 600.0"
else
  fail "small size: $out; prefs.json: $(cat "$prefs" 2>&1)"
fi

out=$(RESIZE="1100 700" in_display term_after_map 2>/dev/null | tail -1)
if [[ $out == "status 0" ]] && grep -q '"width": 1100.0,' "$prefs" && grep -q '"height": 700.0$' "$prefs"; then
  pass "a resized window stores its new size"
else
  fail "resized: $out; prefs.json: $(cat "$prefs" 2>&1)"
fi

# Keys with the page focused: Ctrl+= (Bigger Text) counts once, though the page
# has a Ctrl+= rule of its own; Ctrl+- (Smaller Text) has no page rule, so only
# the menu's "menu" event makes it count: 16 + 1 - 2 = 15. Ctrl+Z belongs to the
# page and never reaches the menu; Ctrl+Q takes the close road (nothing unsaved:
# quit, status 0).
keys() {
  "$TRELVIK" 2>/dev/null &
  local pid=$! win i
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -z $win ]] && echo "not mapped"
  sleep 1.5
  xdotool mousemove --window "$win" 400 300 click 1
  xdotool key ctrl+equal
  sleep 0.3
  xdotool key ctrl+minus
  sleep 0.3
  xdotool key ctrl+minus
  sleep 0.5
  xdotool key ctrl+z
  sleep 1
  kill -0 "$pid" 2>/dev/null || echo "gone after ctrl+z"
  xdotool key ctrl+q
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}
rm -f "$prefs"
out=$(in_display keys 2>/dev/null | grep -v SpiRegistry)
if [[ $out == "status 0" ]] && grep -q '"textSize": 15,' "$prefs"; then
  pass "keys: a menu accelerator reaches the page once, Ctrl+Z stays with it, Ctrl+Q quits"
else
  fail "keys: $out; prefs.json: $(cat "$prefs" 2>&1)"
fi

no_folder() {
  timeout 20 "$BINARY" 2>&1 >/dev/null
  echo "status $?"
}
rm -rf "$XDG_CONFIG_HOME"
echo "not a folder" > "$XDG_CONFIG_HOME"
# Also a copy beside a gallery folder without templates.json: a failed start
# leaves before anything reads the gallery, so nothing but its one line is said.
mkdir -p "$SCRATCH/bare/bin" "$SCRATCH/bare/share/trelvik/gallery"
cp "$TRELVIK" "$SCRATCH/bare/bin/trelvik"
for case in "built:$TRELVIK" "beside no templates.json:$SCRATCH/bare/bin/trelvik"; do
  out=$(BINARY=${case#*:} in_display no_folder 2>/dev/null)
  lines=$(grep -c 'Trelvik could not start' <<<"$out")
  if [[ $(tail -1 <<<"$out") == "status 101" && $lines -eq 1 ]] && ! grep -q 'templates.json' <<<"$out"; then
    pass "XDG_CONFIG_HOME on a regular file: status 101, one line (${case%%:*})"
  else
    fail "config folder on a file (${case%%:*}): $out"
  fi
done
finish
