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

# The window's own icon, found by name in the icon folder beside the binary:
# in the build tree, and in a copy laid out as an installed one; every size of
# the theme's PNG files up to 128 px (what GTK hands the window manager), so the desktop scales none of them.
icon_probe() {
  "$TRELVIK" &
  local pid=$! win
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  if [[ -z $win ]]; then echo "not mapped"; else echo "Icon sizes:" $(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]*' | grep -o '[0-9]*' | sort -nu); fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
mkdir -p "$SCRATCH/installed/bin" "$SCRATCH/installed/share"
cp "$TRELVIK" "$SCRATCH/installed/bin/"
cp -r "$ROOT/build/share/icons" "$SCRATCH/installed/share/"
for copy in "$TRELVIK" "$SCRATCH/installed/bin/trelvik"; do
  where=$([[ $copy == "$TRELVIK" ]] && echo "the build tree" || echo "an installed copy")
  out=$(TRELVIK="$copy" in_display icon_probe 2>/dev/null | tail -1)
  if [[ $out == "Icon sizes: 16 24 32 48 64 128" ]]; then pass "the window has its icon, from $where"; else fail "no window icon from $where: ${out:-none}"; fi
done

# A test run writes the page's console to standard error, so a refusal by the
# window's policy shows there. The page reaches its test page only at the end
# of a boot that asked for the window; a filter that matches nothing makes the
# run short and free of the serving tests' deliberate refusals.
booted() {
  "$TRELVIK" --self-test=no-test-is-named-this 2>"$ERRORS" &
  local pid=$! i win=
  # Polled often, not with --sync (every half second): this short run may map
  # its window and quit within that.
  for i in $(seq 600); do
    win=$(xdotool search --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
    [[ -z $win ]] && kill -0 "$pid" 2>/dev/null || break
    sleep 0.025
  done
  [[ -n $win ]] || echo "not mapped"
  for i in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo "status $?"
}
export ERRORS="$SCRATCH/stderr"
started=$(date +%s%3N)
out=$(in_display booted 2>/dev/null | grep -v SpiRegistry)
report="$XDG_STATE_HOME/org.trelvik.Trelvik/selftest-latest.json"
if [[ $out == "status 0" ]] && node -e '
  const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  process.exit(Date.parse(r.createdAt) >= Number(process.argv[2]) ? 0 : 1);
' "$report" "$started" 2>/dev/null; then
  pass "the page boots to its end, window shown and mapped"
else
  fail "boot: $out; report: $(head -c 300 "$report" 2>&1)"
fi
refusals=$(grep -E 'CONSOLE SECURITY|Content Security Policy' "$ERRORS")
if [[ -f $ERRORS && -z $refusals ]]; then
  pass "no refusal by the window's content security policy"
else
  fail "refused by the policy: $(head -c 600 <<<"$refusals")"
fi
# scripts/start builds from the repository but runs Trelvik in the caller's
# folder, where the caller's relative paths are.
from_elsewhere() {
  cd "$SITE"
  "$ROOT/scripts/start" page.html >/dev/null 2>&1 &
  local pid=$!
  timeout 120 xdotool search --sync --onlyvisible --name '^Trelvik$' >/dev/null 2>&1
  echo "cwd $(readlink "/proc/$pid/cwd")"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
export SITE="$SCRATCH/site"
mkdir -p "$SITE"
out=$(in_display from_elsewhere 2>/dev/null | tail -1)
if [[ $out == "cwd $SITE" ]]; then pass "scripts/start runs Trelvik in the caller's folder"; else fail "scripts/start: $out"; fi
finish
