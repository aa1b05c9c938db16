# With a project open and nothing pressed, the window stops drawing once the
# code's caret holds still (also straight after the start, when the focus came
# to the code without any press), while a field's caret (Find) goes on blinking as a
# learner expects, also after the code has rested. Real clicks and keys; the
# redraws are counted from the X server's damage reports (build/tests/redraw-count).
source "$(dirname "$0")/lib.sh"
fresh_home

SITE="$SCRATCH/site"
mkdir -p "$SITE"
printf '<!doctype html>\n<html lang="en">\n<head>\n<title>Quiet</title>\n<link rel="stylesheet" href="style.css">\n</head>\n<body>\n<h1>Quiet</h1>\n<p>Nothing moves here.</p>\n</body>\n</html>\n' > "$SITE/index.html"
printf 'h1 { color: teal; }\n' > "$SITE/style.css"
export SITE
# Longer than the 5 s after which the code's caret holds still.
export REST_S=7
export WATCH_MS=4000

one_run() {
  local pid win
  open_window "$SITE" || return
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool windowfocus --sync "$win" 2>/dev/null
  count() { sleep "$REST_S"; echo "$1 $("$ROOT/build/tests/redraw-count" "$win" "$WATCH_MS")"; }
  count start
  # Into the code, then the pointer to the code's empty part below the lines,
  # where nothing shows on hover.
  xdotool mousemove --window "$win" $((WIDTH / 5)) $((HEIGHT / 5)) click 1
  xdotool mousemove --window "$win" $((WIDTH / 5)) $((HEIGHT * 3 / 5))
  count code
  xdotool key ctrl+f
  count find
  xdotool key Escape
  count code-again
  # A field's caret blinks again at once after the code has rested.
  xdotool key ctrl+f
  REST_S=0.3 count find-again
  close_window
}

out=$(in_display one_run 2>/dev/null)
[[ $(tail -1 <<<"$out") == ran ]] || fail "the run: $(tail -1 <<<"$out")"
redraws() { sed -n "s/^$1 .*\"redraws\": \([0-9]*\).*/\1/p" <<<"$out"; }
line() { grep "^$1 " <<<"$out"; }
for quiet in start code code-again; do
  n=$(redraws "$quiet")
  if [[ $n == 0 ]]; then pass "$quiet: no redraw in ${WATCH_MS} ms with the code's caret still"
  else fail "$quiet: the window redrew with nothing happening: $(line "$quiet")"; fi
done
for blinking in find find-again; do
  n=$(redraws "$blinking")
  # A blink every 600 ms: at least 4 in the span.
  if [[ -n $n ]] && ((n >= 4)); then pass "$blinking: the field's caret blinks ($n redraws)"
  else fail "$blinking: the field's caret did not blink: $(line "$blinking")"; fi
done
finish
