# The page's look in the real window, read from screenshots: the split of the
# two sides, the toolbar's switch and button padding over four window widths,
# and the colours of the light scheme and of the dark one (through the GTK theme).
source "$(dirname "$0")/lib.sh"
fresh_home
export SHOTS="$SCRATCH/shots"
mkdir -p "$SHOTS"

WIDTHS_LIGHT="960 1100 1101 1280"
HEIGHT=800
# The native menu bar (Adwaita, 24 px) sits above the page: the window is made
# that much taller and the shots start below it, so page coordinates hold.
MENU_BAR=24

# Runs the application once and takes one screenshot per width in $WIDTHS.
shoot() {
  "$TRELVIK" 2>/dev/null &
  local pid=$! win w
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  if [[ -n $win ]]; then
    sleep 1.5
    for w in $WIDTHS; do
      # The window may still be settling its first size: ask until it has this one.
      local tries=0
      until [[ $(xdotool getwindowgeometry "$win" 2>/dev/null | sed -n 's/.*Geometry: //p') == "${w}x$((HEIGHT + MENU_BAR))" ]] ||
        ((tries++ >= 20)); do
        xdotool windowsize "$win" "$w" "$((HEIGHT + MENU_BAR))"
        sleep 0.25
      done
      sleep 1.2
      import -window root -crop "${w}x${HEIGHT}+0+${MENU_BAR}" +repage "$SHOTS/$THEME-$w.png"
    done
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

export HEIGHT MENU_BAR
THEME=light WIDTHS=$WIDTHS_LIGHT in_display shoot >/dev/null 2>&1
THEME=dark WIDTHS=1280 GTK_THEME=Adwaita:dark in_display shoot >/dev/null 2>&1

# Two colours (RRGGBB) alike within 3 per channel: flat fills come out exact;
# this only absorbs rounding in the compositor.
alike() {
  local a=$1 b=$2 i d
  for i in 0 2 4; do
    d=$((16#${a:i:2} - 16#${b:i:2}))
    ((d < -3 || d > 3)) && return 1
  done
  return 0
}

# Probes are queued as "name x y colour" and read from one screenshot at once.
PROBES=()
want() { PROBES+=("$1|$2|$3|$4"); }
read_probes() {  # file
  local fmt="" p name x y colour got i=0
  for p in "${PROBES[@]}"; do IFS='|' read -r name x y colour <<<"$p"; fmt+="%[hex:p{$x,$y}] "; done
  local -a colours
  read -ra colours <<<"$(convert "$1" -depth 8 -format "$fmt" info: 2>/dev/null)"
  for p in "${PROBES[@]}"; do
    IFS='|' read -r name x y colour <<<"$p"
    got=${colours[i]:0:6}
    i=$((i + 1))
    if [[ -n $got ]] && alike "$got" "$colour"; then pass "$name"; else fail "$name: ($x,$y) is ${got:-nothing}, not $colour"; fi
  done
  PROBES=()
}

# The pixels of a region as "x y RRGGBB" lines.
pixels() {  # file w h x y
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -depth 8 txt:- 2>/dev/null |
    sed -n "s/^\([0-9]*\),\([0-9]*\):.*#\([0-9A-Fa-f]\{6\}\).*/\1 \2 \3/p"
}

# Leftmost column of the toolbar's left part that is not window background:
# where New project's content begins.
first_ink() {  # file background top
  local x y c min=""
  while read -r x y c; do
    alike "$c" "$2" && continue
    x=$((x + 16))
    [[ -z $min || $x -lt $min ]] && min=$x
  done < <(pixels "$1" 200 24 16 $((18 + $3)))
  echo "$min"
}

# Where the page begins in the window (under any menu bar): the switch's
# background starts 6 px below the page's top, 28 px into the switch.
page_top() {  # file width segBg
  local x y c
  while read -r x y c; do
    if alike "$c" "$3"; then echo $((y - 6)); return; fi
  done < <(pixels "$1" 1 200 $(($2 / 2 + 28)) 0)
}

# Longest run of one colour down column x from y0, over n pixels.
run_height() {  # file x y0 n colour
  local x y c n=0 best=0
  while read -r x y c; do
    if alike "$c" "$5"; then n=$((n + 1)); ((n > best)) && best=$n; else n=0; fi
  done < <(pixels "$1" 1 "$4" "$2" "$3")
  echo "$best"
}

# Probes of one screenshot; $1 theme, $2 width, then the expected tokens.
probe_layout() {
  local theme=$1 W=$2 win=$3 panel=$4 line=$5 strip=$6 segBg=$7 segOn=$8 grip=$9 brand=${10}
  local f="$SHOTS/$theme-$W.png" mid=$((W / 2))
  local tag="$theme $W px"
  if [[ ! -s $f ]]; then fail "$tag: no screenshot"; return; fi
  local top
  top=$(page_top "$f" "$W" "$segBg")
  if [[ -z $top ]]; then fail "$tag: no switch in the toolbar"; return; fi
  want "$tag: window background" 5 $((400 + top)) "$win"
  want "$tag: left panel border" 12 $((400 + top)) "$line"
  want "$tag: left panel" 14 $((400 + top)) "$panel"
  # An even split: the divider's 16 px sit exactly in the middle of the window.
  want "$tag: left panel reaches the divider" $((mid - 11)) $((300 + top)) "$panel"
  want "$tag: divider, left half" $((mid - 5)) $((300 + top)) "$win"
  want "$tag: divider grip" "$mid" $((top + 60 + (HEIGHT - top - 72) / 2)) "$grip"
  want "$tag: divider, right half" $((mid + 5)) $((300 + top)) "$win"
  want "$tag: right panel starts after the divider" $((mid + 11)) $((300 + top)) "$panel"
  want "$tag: right panel head" $((mid + 14)) $((86 + top)) "$strip"
  # The switch begins 8 px right of the right panel's edge.
  want "$tag: before the switch" $((mid + 13)) $((30 + top)) "$win"
  want "$tag: switch background" $((mid + 18)) $((30 + top)) "$segBg"
  want "$tag: pressed My page" $((mid + 27)) $((30 + top)) "$segOn"
  # The "see" cell of the how panel shows what a browser shows: white in both schemes.
  want "$tag: the see cell is white" $((W - 60)) $((160 + top)) FFFFFF
  read_probes "$f"
  # The start screen's big primary button: 60 px of brand colour.
  local h
  h=$(run_height "$f" $((12 + (W - 40) / 4 - 150)) $((300 + top)) 400 "$brand")
  if ((h >= 58 && h <= 61)); then pass "$tag: big primary button"; else fail "$tag: big primary button is $h px of $brand"; fi
}

LIGHT=(E8EDF4 FFFFFF CFD8E4 F1F4F9 D6DFEA FFFFFF AEBBCC 0B6E69)
DARK=(0F1A2B 16243A 2F4262 1B2A42 22324B 33476A 3D5272 5EEAD4)

for W in $WIDTHS_LIGHT; do probe_layout light "$W" "${LIGHT[@]}"; done
probe_layout dark 1280 "${DARK[@]}"

# Toolbar buttons: 8 px of side padding up to 1,100 px, 14 px from 1,101 px;
# New project begins 28 px from the window's edge (16 padding, 8 inset, 4 gap).
declare -A ink
for W in $WIDTHS_LIGHT; do
  f="$SHOTS/light-$W.png"
  [[ -s $f ]] && ink[$W]=$(first_ink "$f" E8EDF4 "$(page_top "$f" "$W" D6DFEA)")
done
for W in $WIDTHS_LIGHT; do
  pad=8; ((W > 1100)) && pad=14
  x=${ink[$W]}
  # Its icon (drawn from 3.75 px in) or, before the sprite is in, its label.
  off=$((${x:-0} - 28 - pad))
  if [[ -n $x ]] && (((off >= 2 && off <= 6) || (off >= 32 && off <= 36))); then
    pass "light $W px: New project's content after $pad px of padding (x $x)"
  else
    fail "light $W px: New project's content begins at ${x:-nowhere}"
  fi
done
if [[ -n ${ink[1100]} && -n ${ink[1101]} ]] && ((ink[1101] - ink[1100] == 6 && ink[960] == ink[1100] && ink[1280] == ink[1101])); then
  pass "toolbar padding steps by 6 px between 1100 and 1101 px"
else
  fail "toolbar padding: New project's content at ${ink[960]} ${ink[1100]} ${ink[1101]} ${ink[1280]}"
fi

# The colours as the engine computes them in the dark scheme: the self-test's
# colour row, run alone under the dark GTK theme.
colours_dark() {
  "$TRELVIK" "--self-test=the colours follow the system scheme" >/dev/null 2>&1 &
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 60)); do sleep 1; waited=$((waited + 1)); done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
GTK_THEME=Adwaita:dark in_display colours_dark >/dev/null 2>&1
row=$(node -e '
  const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const row = (r.results || []).find((x) => x.name.startsWith("the colours follow the system scheme"));
  console.log(row ? (row.ok ? "ok " + row.detail : "failed " + row.error) : "no row");
' "$XDG_STATE_HOME/org.trelvik.Trelvik/selftest-latest.json" 2>/dev/null)
if [[ $row == "ok dark" ]]; then pass "dark: the computed colours are the dark tokens"; else fail "dark computed colours: ${row:-no report}"; fi

finish
