# The page's questions under real keys from the keyboard (xdotool under Xvfb):
# Enter on a button reached with Tab presses that button, Enter in a text field
# presses the primary one; and a project whose folder is gone still stops a
# quit with a question.
source "$(dirname "$0")/lib.sh"
fresh_home

# One run: opens $FILE, clicks into the editor, then plays the steps of $MODE.
# Prints "alive" or "gone" where a step asks, and the exit status at the end.
keys_session() {
  "$TRELVIK" "$FILE" 2>/dev/null &
  local pid=$! win i
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -z $win ]] && echo "not mapped"
  sleep 2.5
  xdotool mousemove --window "$win" 300 400 click 1
  sleep 0.3
  state() { sleep 2; kill -0 "$pid" 2>/dev/null && echo "alive" || echo "gone"; }
  press() { xdotool key "$@"; sleep 0.3; }
  case $MODE in
    disk)  # Save finds another program's change; Tab twice to "Load the one on disk", Enter.
      press ctrl+End
      xdotool type --delay 20 " 42"
      printf 'theirs\n' >"$FILE"
      press ctrl+s
      sleep 1.5
      press Tab
      press Tab
      press Return
      sleep 1
      press ctrl+q
      ;;
    quit)  # The quit question: "Keep working" then "Don't save", each reached with Shift+Tab.
      press ctrl+End
      xdotool type --delay 20 " 42"
      press ctrl+q
      sleep 1.5
      press shift+Tab
      press Return
      state
      press ctrl+q
      sleep 1.5
      press shift+Tab
      press shift+Tab
      press Return
      ;;
    save)  # Save a Copy: a name typed, then Cancel by Shift+Tab twice and Enter; then a name and Enter.
      press ctrl+shift+s
      sleep 1.5
      xdotool type --delay 20 "first"
      press shift+Tab
      press shift+Tab
      press Return
      sleep 1
      press ctrl+shift+s
      sleep 1.5
      xdotool type --delay 20 "second"
      press Return
      sleep 2
      press ctrl+q
      ;;
    newfile)  # New File the same way; the file made is saved, so it can be seen on disk.
      press ctrl+shift+n
      sleep 1.5
      xdotool type --delay 20 "first"
      sleep 1
      press shift+Tab
      press shift+Tab
      press Return
      sleep 1
      press ctrl+shift+n
      sleep 1.5
      xdotool type --delay 20 "second"
      sleep 1
      press Return
      sleep 1.5
      press ctrl+s
      sleep 1.5
      press ctrl+q
      ;;
    gone)  # The folder moves away; Save, "Save it somewhere new" (Enter), Escape; then quit, "Don't save".
      mv "$(dirname "$FILE")" "$(dirname "$FILE")-moved"
      press ctrl+s
      sleep 1.5
      press Return
      sleep 1.5
      press Escape
      sleep 0.5
      press ctrl+q
      state
      press shift+Tab
      press shift+Tab
      press Return
      ;;
  esac
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}

# run MODE FOLDER: a fresh folder with one page, then the session; prints its output on one line.
PAGE='<!doctype html>\n<title>Keys</title>\n<p>Keys</p>\n'
log="$XDG_STATE_HOME/org.trelvik.Trelvik/errors.log"
run() {
  rm -rf "$SCRATCH/$2" "$SCRATCH/$2-moved" "$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json"
  mkdir -p "$SCRATCH/$2"
  printf "$PAGE" >"$SCRATCH/$2/index.html"
  MODE=$1 FILE="$SCRATCH/$2/index.html" in_display keys_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' '
}

out=$(run disk disk)
if [[ $out == "status 0 " && "$(cat "$SCRATCH/disk/index.html")" == theirs ]]; then
  pass "changed on disk: Tab to Load the one on disk and Enter loads it; the other program's text stays"
else
  fail "changed on disk: $out; file: $(head -c 200 "$SCRATCH/disk/index.html")"
fi

out=$(run quit quit)
if [[ $out == "alive status 0 " && "$(cat "$SCRATCH/quit/index.html")" == "$(printf "$PAGE")" ]]; then
  pass "the quit question: Enter on Keep working keeps the window, Enter on Don't save quits without saving"
else
  fail "the quit question: $out; file: $(head -c 200 "$SCRATCH/quit/index.html")"
fi

out=$(run save save)
if [[ $out == "status 0 " && -d "$SCRATCH/second" && ! -e "$SCRATCH/first" ]]; then
  pass "the Save dialog: Enter on Cancel saves nothing, Enter in the name field saves"
else
  fail "the Save dialog: $out; $(ls "$SCRATCH" | tr '\n' ' ')"
fi

out=$(run newfile newfile)
if [[ $out == "status 0 " && -f "$SCRATCH/newfile/second.html" && ! -e "$SCRATCH/newfile/first.html" ]]; then
  pass "the New File dialog: Enter on Cancel makes nothing, Enter in the name field makes the file"
else
  fail "the New File dialog: $out; $(ls "$SCRATCH/newfile" | tr '\n' ' ')"
fi

out=$(run gone gone)
if [[ $out == "alive status 0 " ]]; then
  pass "a project whose folder is gone and whose new place was cancelled asks before quitting"
else
  fail "a folder gone, then quit: $out"
fi

if [[ -s $log ]]; then fail "errors.log: $(head -c 400 "$log")"; else pass "no page errors"; fi
finish
