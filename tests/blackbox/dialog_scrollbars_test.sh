# With a dialog open, the screen shows the scroll bars of the code, the page and
# Help as the web view drew them under the dialog's shade, never drawn above it.
# The self-test row leaves a mark with the strips where the bars are; the screen
# is photographed then and compared, strip by strip, with the row's own picture.
source "$(dirname "$0")/lib.sh"
fresh_home
export ROW='a dialog over long code, a long page and a long Help topic has no scroll bar drawn above it'
export SHOTS="$SCRATCH/shots"
mkdir -p "$SHOTS"
# The native menu bar (Adwaita, 24 px) sits above the page.
export MENU_BAR=24
LOGS="$XDG_STATE_HOME/org.trelvik.Trelvik"

photograph() {
  local logs="$XDG_STATE_HOME/org.trelvik.Trelvik"
  "$TRELVIK" "--self-test=$ROW" >/dev/null 2>&1 &
  local pid=$! phase=1 waited=0 win x y
  while kill -0 "$pid" 2>/dev/null && ((waited < 1200)); do
    if [[ -s $logs/dialog-scrollbars-$phase.txt ]]; then
      win=$(xdotool search --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
      eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | grep -E '^(X|Y)=')"
      import -window root -crop "1280x800+${X:-0}+$((${Y:-0} + MENU_BAR))" +repage "$SHOTS/screen-$phase.png"
      phase=$((phase + 1))
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
  echo "status=$?"
}

result=$(in_display photograph 2>/dev/null | tail -1)
[[ $result == status=0 ]] && pass "self-test row: quit with status 0" || fail "self-test row: $result"
row=$(row_result "$LOGS" "$ROW")
[[ $row == ok ]] && pass "self-test row" || fail "self-test row: $row"

for phase in 1 2; do
  screen="$SHOTS/screen-$phase.png" drawn="$LOGS/dialog-scrollbars-$phase.png"
  if [[ ! -s $screen || ! -s $drawn ]]; then
    fail "phase $phase: no picture of the screen or of the web view"
    continue
  fi
  n=0
  while read -r x y w h; do
    n=$((n + 1))
    [[ -n $h ]] || continue
    convert "$screen" -crop "${w}x${h}+${x}+${y}" +repage "$SHOTS/a.png"
    convert "$drawn" -crop "${w}x${h}+${x}+${y}" +repage "$SHOTS/b.png"
    # Antialiasing may differ by a few pixels; a bar drawn above the shade is tens.
    differ=$(compare -metric AE -fuzz 3% "$SHOTS/a.png" "$SHOTS/b.png" null: 2>&1)
    if [[ $differ =~ ^[0-9]+$ ]] && ((differ <= 8)); then
      pass "phase $phase, strip $n at x $x: as the web view drew it"
    else
      fail "phase $phase, strip $n at x $x: $differ pixels differ from the web view's picture"
    fi
  done <"$LOGS/dialog-scrollbars-$phase.txt"
done
finish
