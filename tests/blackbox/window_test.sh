# The real binary under Xvfb: the page boots from the embedded table and asks
# for the window, which is mapped with the title "Trelvik".
source "$(dirname "$0")/lib.sh"
fresh_home

probe() {
  "$TRELVIK" &
  local pid=$!
  local win
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  if [[ -n $win ]]; then echo "mapped $(xdotool getwindowname "$win")"; else echo "not mapped"; fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
out=$(in_display probe 2>/dev/null | tail -1)
if [[ $out == "mapped Trelvik" ]]; then pass "window mapped with its title"; else fail "window: $out"; fi
finish
