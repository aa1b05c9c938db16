# The desktop's launcher entry and application icon beside the binary: a valid
# entry that starts this binary with the opened files, and the drawn icon.
source "$(dirname "$0")/lib.sh"
fresh_home
SHARE="$ROOT/build/share"
ENTRY="$SHARE/applications/org.trelvik.Trelvik.desktop"
ICONS="$SHARE/icons/hicolor"
ICON="$ICONS/256x256/apps/org.trelvik.Trelvik.png"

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

# One PNG per theme size, each that size, and no SVG (it would load an SVG library
# for the window's icon). At 64 px: the dark tile, the teal markup side, the white page side.
for size in 16 24 32 48 64 128 256; do
  png="$ICONS/${size}x${size}/apps/org.trelvik.Trelvik.png"
  got=$(identify -format '%m %w %h' "$png" 2>/dev/null)
  if [[ $got == "PNG $size $size" ]]; then pass "a $size px PNG icon"; else fail "the $size px icon: ${got:-missing}"; fi
done
svgs=$(find "$SHARE/icons" -name '*.svg' | wc -l)
if [[ $svgs == 0 ]]; then pass "no SVG icon"; else fail "$svgs SVG icons"; fi
got=$(convert "$ICONS/64x64/apps/org.trelvik.Trelvik.png" -depth 8 -format '%[hex:p{3,32}] %[hex:p{10,48}] %[hex:p{40,48}] %[hex:p{0,0}]' info: 2>/dev/null)
read -r tile markup page corner <<<"$got"
# Outside the rounded tile the icon is see-through.
if [[ "${tile:0:6} ${markup:0:6} ${page:0:6} ${corner:6:2}" == "14233C 0B6E69 FFFFFF 00" ]]; then
  pass "the icon shows the application mark"
else
  fail "icon: $got"
fi
finish
