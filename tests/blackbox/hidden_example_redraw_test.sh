# A learner reads an animation lesson (Help on This Word, real keys) and goes back
# to My page: the moving example behind it stops drawing the window, and moves
# again when Help comes back. The redraws are counted from the X server's damage
# reports (build/tests/redraw-count).
source "$(dirname "$0")/lib.sh"
fresh_home

SITE="$SCRATCH/site"
mkdir -p "$SITE"
printf '<!doctype html>\n<html lang="en">\n<head>\n<title>Fade</title>\n</head>\n<body>\n<p>fade</p>\n</body>\n</html>\n' > "$SITE/index.html"
export SITE
# Longer than the 5 s after which the code's caret holds still, and than a shown
# scroll bar's fade (it fades out two seconds after it shows, for three).
export REST_S=7
export WATCH_MS=2000

one_run() {
  local pid win
  open_window "$SITE/index.html" || return
  xdotool windowfocus --sync "$win" 2>/dev/null
  count() { sleep "$REST_S"; echo "$1 $("$ROOT/build/tests/redraw-count" "$win" "$WATCH_MS")"; }
  sleep 2
  # The word "fade" found and picked, then Help on it.
  xdotool key ctrl+f
  sleep 0.5
  xdotool type --delay 90 fade
  xdotool key Return Escape
  sleep 0.5
  xdotool key ctrl+shift+l
  count lesson
  xdotool key ctrl+shift+m
  count my-page
  xdotool key ctrl+shift+h
  count lesson-again
  close_window
}

out=$(in_display one_run 2>/dev/null)
[[ $(tail -1 <<<"$out") == ran ]] || fail "the run: $(tail -1 <<<"$out")"
redraws() { sed -n "s/^$1 .*\"redraws\": \([0-9]*\).*/\1/p" <<<"$out"; }
line() { grep "^$1 " <<<"$out"; }
# The example moves at the screen's rate: at least a redraw in every 50 ms.
for moving in lesson lesson-again; do
  n=$(redraws "$moving")
  if [[ -n $n ]] && ((n >= WATCH_MS / 50)); then pass "$moving: the example moves ($n redraws)"
  else fail "$moving: the example does not move: $(line "$moving")"; fi
done
# Behind My page nothing moves; where the focus lands a caret may still blink
# (a redraw in 600 ms).
n=$(redraws my-page)
if [[ -n $n ]] && ((n <= WATCH_MS / 600 + 1)); then pass "my-page: $n redraws in ${WATCH_MS} ms with the example behind My page"
else fail "my-page: the window redraws all the time with the example behind My page: $(line my-page)"; fi
finish
