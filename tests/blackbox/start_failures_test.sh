# Start-up failures end with status 101 and one "Trelvik could not start" line.
source "$(dirname "$0")/lib.sh"
fresh_home

err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$TRELVIK" 2>&1 >/dev/null)
status=$?
if [[ $status -eq 101 && $(wc -l <<<"$err") -eq 1 && $err == "Trelvik could not start"* ]]; then
  pass "no display: status 101 with the line"
else
  fail "no display: status $status, said: $err"
fi
finish
