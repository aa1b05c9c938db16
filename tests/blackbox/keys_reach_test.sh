# Keys and the pointer reach only what is shown, under the real pointer and keys
# (xdotool under Xvfb): no letter reaches the editor of a tab that is not shown,
# and while a dialog is open a click on the code behind its scrim leaves the
# focus in the dialog's name field.
source "$(dirname "$0")/lib.sh"
fresh_home

# One run: opens $FILES, clicks into the editor, plays the steps of $MODE,
# saves and quits; prints the exit status.
keys_session() {
  "$TRELVIK" $FILES 2>/dev/null &
  local pid=$! win
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  [[ -z $win ]] && echo "not mapped"
  sleep 2.5
  press() { xdotool key "$@"; sleep 0.4; }
  xdotool mousemove --window "$win" 300 400 click 1
  sleep 0.3
  case $MODE in
    hidden)  # Both pages shown once, back to the first; Escape and Tab (the editor's way out by keys), a letter.
      press ctrl+Tab
      press ctrl+Tab
      press ctrl+End
      press Escape
      press Tab
      xdotool type --delay 30 "Z"
      ;;
    scrim)  # The New File dialog: a name, a click on the code behind the scrim, one more letter, Enter.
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
      ;;
  esac
  sleep 0.3
  press ctrl+s
  sleep 1
  press ctrl+q
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}

run() {
  MODE=$1 FILES="$2" in_display keys_session 2>/dev/null | grep -v SpiRegistry | tr '\n' ' '
}

DIR="$SCRATCH/pages"
mkdir -p "$DIR"
printf '<p>a</p>\n' >"$DIR/a.html"
printf '<p>b</p>\n' >"$DIR/b.html"
out=$(run hidden "$DIR/a.html $DIR/b.html")
a=$(cat "$DIR/a.html")
b=$(cat "$DIR/b.html")
if [[ $b == "<p>b</p>" && $a == *Z* ]]; then
  pass "a letter after Escape and Tab goes to the shown page only"
else
  fail "after Escape and Tab: $out; a.html: $a; b.html: $b"
fi

DIR="$SCRATCH/site"
mkdir -p "$DIR"
printf '<p>Home</p>\n' >"$DIR/index.html"
out=$(run scrim "$DIR/index.html")
page=$(cat "$DIR/index.html")
if [[ -f $DIR/firstx.html && $page == "<p>Home</p>" ]]; then
  pass "a click behind the dialog keeps the focus in its field; the page gets no letter"
else
  fail "a click behind the dialog: $out; files: $(ls "$DIR" | tr '\n' ' '); index.html: $page"
fi
finish
