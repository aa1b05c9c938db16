# A page of a project that is a symbolic link, opened from a link in the
# preview with a real click, typed in with real keys and saved with Ctrl+S:
# the file the link names gets the typing and the link stays a link. A link
# that leads out of the project's folder opens no tab, so Save never turns it
# into a file of its own.
source "$(dirname "$0")/lib.sh"
fresh_home

SITE="$SCRATCH/site"
ELSEWHERE="$SCRATCH/elsewhere"
mkdir -p "$SITE" "$ELSEWHERE" "$XDG_CONFIG_HOME/org.trelvik.Trelvik"
# The whole page is one link, so a click anywhere in the preview follows it.
page_linking() {
  printf '<!doctype html>\n<html>\n<body style="margin:0">\n<a href="%s" style="position:fixed;inset:0;font-size:40px">Next</a>\n</body>\n</html>\n' "$1"
}
page_linking about.html > "$SITE/index.html"
page_linking away.html > "$SITE/out.html"
printf '<!doctype html>\n<h1>About</h1>\n' > "$SITE/real-about.html"
printf '<!doctype html>\n<h1>Away</h1>\n' > "$ELSEWHERE/away.html"
ln -s real-about.html "$SITE/about.html"
ln -s "$ELSEWHERE/away.html" "$SITE/away.html"
cp "$SITE/real-about.html" "$SCRATCH/about.base"
cp "$ELSEWHERE/away.html" "$SCRATCH/away.base"

# One run: the session shows $START; click the preview, click the editor, type, save, quit.
one_run() {
  local pid win
  open_window || return
  sleep 3
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool windowfocus --sync "$win" 2>/dev/null
  # The preview is the right half, the editor the left. The click goes low in the
  # preview: a frame that does not take all of My page leaves it nothing to reach.
  xdotool mousemove --window "$win" $((WIDTH * 4 / 5)) $((HEIGHT * 7 / 8)) click 1
  sleep 2
  xdotool mousemove --window "$win" $((WIDTH / 5)) $((HEIGHT / 3)) click 1
  sleep 0.5
  xdotool key --delay 40 ctrl+Home
  xdotool type --delay 40 "zz"
  xdotool key ctrl+s
  sleep 2
  close_window
}

session() {
  cat > "$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json" <<JSON
{"session": {"tabs": ["$SITE/$1"], "active": "$SITE/$1", "side": null}}
JSON
}

session index.html
out=$(in_display one_run 2>/dev/null | tail -1)
[[ $out == ran ]] || fail "the linked page run: $out"
if [[ -L $SITE/about.html ]]; then pass "the page opened through a link is still a link after Save"; else fail "Save turned about.html into a file of its own"; fi
if [[ $(head -c 2 "$SITE/real-about.html") == zz ]] && cmp -s <(tail -c +3 "$SITE/real-about.html") "$SCRATCH/about.base"; then
  pass "the typing went into the file the link names"
else
  fail "real-about.html does not hold the typing: $(head -c 40 "$SITE/real-about.html" | tr '\n' ' ')"
fi

session out.html
out=$(in_display one_run 2>/dev/null | tail -1)
[[ $out == ran ]] || fail "the link out of the folder run: $out"
if [[ -L $SITE/away.html ]] && cmp -s "$ELSEWHERE/away.html" "$SCRATCH/away.base"; then
  pass "a link out of the project's folder opens no tab, and Save leaves it and its file alone"
else
  fail "away.html or the file it names changed ($(stat -c %F "$SITE/away.html"))"
fi
finish
