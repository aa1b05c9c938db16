# The loader's search list of the binary: the speech voice WebKit links, whose
# relocations nearly all name its own symbols, comes right after the binary,
# so each of those lookups ends at the first step and not some 60 libraries in.
source "$(dirname "$0")/lib.sh"

VOICE=libflite_cmu_time_awb.so.1
# Without a display the binary stops soon after main, once the loader is done.
scope=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=scopes "$TRELVIK" 2>&1 >/dev/null |
  grep -A1 "object=$TRELVIK \[0\]" | sed -n 's/.*scope 0: //p' | head -1)
read -ra list <<<"$scope"
if ((${#list[@]} < 2)); then
  fail "the loader printed no search list for $TRELVIK"
else
  place=-1
  for i in "${!list[@]}"; do
    [[ ${list[$i]##*/} == "$VOICE" ]] && place=$i
  done
  if ((place == -1)); then
    pass "WebKit links no $VOICE here: nothing to put first (${#list[@]} objects searched)"
  elif ((place == 1)); then
    pass "$VOICE is searched first, right after the binary (of ${#list[@]} objects)"
  else
    fail "$VOICE is searched at place $place of ${#list[@]}: ${list[*]:0:4} ..."
  fi
fi
finish
