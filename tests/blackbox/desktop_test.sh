# The desktop's launcher entry and application icon beside the binary: a valid
# entry that starts this binary with the opened files, and the drawn icon.
source "$(dirname "$0")/lib.sh"
fresh_home
SHARE="$ROOT/build/share"
ENTRY="$SHARE/applications/org.trelvik.Trelvik.desktop"
ICON="$SHARE/icons/hicolor/scalable/apps/org.trelvik.Trelvik.svg"

if [[ -f $ENTRY ]] && out=$(desktop-file-validate "$ENTRY" 2>&1) && [[ -z $out ]]; then
  pass "the launcher entry is valid"
else
  fail "launcher entry: ${out:-missing}"
fi

exec_line=$(sed -n 's/^Exec=//p' "$ENTRY" 2>/dev/null)
if [[ $exec_line == "\"$TRELVIK\" %F" && -x $TRELVIK ]]; then
  pass "the entry starts this binary with the opened files"
else
  fail "Exec is '$exec_line'"
fi

icon_line=$(sed -n 's/^Icon=//p' "$ENTRY" 2>/dev/null)
if [[ $icon_line == "$ICON" ]]; then pass "the entry names the icon"; else fail "Icon is '$icon_line'"; fi

# Drawn at its own 64 px: the dark tile, the teal markup side, the white page side.
png="$SCRATCH/icon.png"
if convert -background none "$ICON" "$png" 2>/dev/null; then
  got=$(convert "$png" -depth 8 -format '%w %h %[hex:p{3,32}] %[hex:p{10,48}] %[hex:p{40,48}]' info:)
  read -r w h tile markup page <<<"$got"
  if [[ "$w $h ${tile:0:6} ${markup:0:6} ${page:0:6}" == "64 64 14233C 0B6E69 FFFFFF" ]]; then
    pass "the icon shows the application mark"
  else
    fail "icon: $got"
  fi
else
  fail "the icon does not render"
fi
finish
