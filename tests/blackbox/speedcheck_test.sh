# The speed check in the real window: the report is written twice (time-stamped
# and latest), the run idles and quits with status 0.
source "$(dirname "$0")/lib.sh"
fresh_home
LOGS="$XDG_STATE_HOME/org.trelvik.Trelvik"

check() {
  timeout 180 "$TRELVIK" --speed-check >/dev/null 2>&1
  echo "status=$?"
}
started=$(date +%s%3N)
result=$(in_display check 2>/dev/null | tail -1)
if [[ $result == status=0 ]]; then pass "speed check: quit with status 0"; else fail "speed check: ended with $result"; fi

stamped=$(cd "$LOGS" 2>/dev/null && ls speed-*.json | grep -v '^speed-latest\.json$' | head -1)
if [[ -n $stamped && $stamped =~ ^speed-[0-9T-]+Z\.json$ ]] && cmp -s "$LOGS/$stamped" "$LOGS/speed-latest.json"; then
  pass "speed check: the same report under $stamped and speed-latest.json"
else
  fail "speed check: reports: $(ls "$LOGS" 2>/dev/null | tr '\n' ' ')"
fi

if node -e '
  const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const keys = Object.keys(r);
  const ok = Date.parse(r.createdAt) >= Number(process.argv[2]) && r.speedStart === null &&
    !("launchToFirstPaint" in r.rows) && !("reopenedTabs" in r.rows) &&
    keys.indexOf("createdAt") === 0 && keys.indexOf("features") === 3 && keys.at(-1) === "idleStartsAt" &&
    typeof r.features.grid === "boolean";
  process.exit(ok ? 0 : 1);
' "$LOGS/speed-latest.json" "$started"; then
  pass "speed check: without a start time no launch rows and speedStart null"
else
  fail "speed check: report: $(head -c 600 "$LOGS/speed-latest.json" 2>/dev/null)"
fi
finish
