# Keys and the pointer reach only what is shown, under the real pointer and keys
# (xdotool under Xvfb): no letter reaches the editor of a tab that is not shown
# (Escape and Tab leave the code past it), and while a dialog is open a click on
# the code behind its scrim leaves the focus in the dialog's name field. A key the page leaves alone (a lone Ctrl)
# leaves the application idle: it once went round between the window and the
# web view for ever.
source "$(dirname "$0")/lib.sh"
fresh_home

# One run: opens $FILES, clicks into the editor, plays the steps of $MODE,
# saves and quits; prints the exit status.
keys_session() {
  # The CPU ticks used so far by a process and all its descendants (defined here:
  # the session travels to its display as text).
  cpu_ticks() {
    local total p
    total=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0)
    for p in $(ps -o pid= --ppid "$1"); do total=$(( total + $(cpu_ticks "$p") )); done
    echo "$total"
  }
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
    idle)  # A lone Ctrl, then the CPU time of the application and its web processes over 3 s.
      press ctrl
      sleep 1
      local before after
      before=$(cpu_ticks "$pid")
      sleep 3
      after=$(cpu_ticks "$pid")
      echo "cpu=$(( (after - before) * 100 / $(getconf CLK_TCK) ))"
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
# Escape and Tab leave the code past the hidden page's editor, so the letter reaches neither page.
if [[ $b == "<p>b</p>" && $a == "<p>a</p>" ]]; then
  pass "Escape and Tab leave the code past the hidden page: a letter then reaches neither page"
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
DIR="$SCRATCH/idle"
mkdir -p "$DIR"
printf '<p>Quiet</p>\n' >"$DIR/index.html"
out=$(run idle "$DIR/index.html")
cpu=$(sed -n 's/.*cpu=\([0-9]*\).*/\1/p' <<<"$out")
# Idle, the application and its web processes use about a fifth of a CPU second in 3 s; the
# round a key once went took more than a whole core.
if [[ -n $cpu && $cpu -lt 150 ]]; then
  pass "after a lone Ctrl the application stays idle (${cpu} hundredths of a CPU second in 3 s)"
else
  fail "after a lone Ctrl: $out"
fi
finish
