# The speed check in the real window: the report is written twice (time-stamped
# and latest), the run idles and quits with status 0. Two runs side by side,
# one with a launcher's start time and one without.
source "$(dirname "$0")/lib.sh"
fresh_home

check() {
  timeout 180 "$TRELVIK" --speed-check $START_ARG >/dev/null 2>&1
  echo "status=$?"
}

# speed_run NAME [START_ARG]: one run with its own folders, in the background.
speed_run() {
  local dir="$SCRATCH/$1"
  mkdir -p "$dir/home" "$dir/config" "$dir/state"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" START_ARG=$2 \
    in_display check 2>/dev/null | tail -1 > "$dir/result" &
}

started=$(date +%s%3N)
speed_run plain
speed_run timed "--speed-start=$started"
wait

for name in plain timed; do
  logs="$SCRATCH/$name/state/org.trelvik.Trelvik"
  result=$(cat "$SCRATCH/$name/result")
  if [[ $result == status=0 ]]; then pass "speed check ($name): quit with status 0"; else fail "speed check ($name): ended with $result"; fi
  stamped=$(cd "$logs" 2>/dev/null && ls speed-*.json | grep -v '^speed-latest\.json$' | head -1)
  if [[ -n $stamped && $stamped =~ ^speed-[0-9T-]+Z\.json$ ]] && cmp -s "$logs/$stamped" "$logs/speed-latest.json"; then
    pass "speed check ($name): the same report under $stamped and speed-latest.json"
  else
    fail "speed check ($name): reports: $(ls "$logs" 2>/dev/null | tr '\n' ' ')"
  fi
done

report_ok() {
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const start = Number(process.argv[2]), timed = process.argv[3] === "timed";
    const keys = Object.keys(r);
    const shape = Date.parse(r.createdAt) >= start && keys[0] === "createdAt" && keys[3] === "features" &&
      keys.at(-1) === "idleStartsAt" && typeof r.features.grid === "boolean" && r.rows.dialogOpen?.n === 30 &&
      r.rows.save3Files?.n === 10 && r.rows.open3Files?.n === 10;
    const launch = timed
      ? r.speedStart === start && r.rows.launchToFirstPaint > 0 && r.rows.launchToFirstPaint < 60000 &&
        r.rows.reopenedTabs === 0
      : r.speedStart === null && !("launchToFirstPaint" in r.rows) && !("reopenedTabs" in r.rows);
    process.exit(shape && launch ? 0 : 1);
  ' "$SCRATCH/$1/state/org.trelvik.Trelvik/speed-latest.json" "$started" "$1"
}
if report_ok plain; then pass "speed check: without a start time no launch rows and speedStart null"
else fail "speed check (plain): $(head -c 600 "$SCRATCH/plain/state/org.trelvik.Trelvik/speed-latest.json" 2>/dev/null)"; fi
if report_ok timed; then pass "speed check: with a start time, launchToFirstPaint and reopenedTabs"
else fail "speed check (timed): $(head -c 900 "$SCRATCH/timed/state/org.trelvik.Trelvik/speed-latest.json" 2>/dev/null)"; fi

# The rows of a keystroke's road: each ran, and no update was left unfinished.
road_ok() {
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const rows = ["paintFloor", "keyHtml", "keyLetter", "keyBurst", "keyCss", "tabSwitch", "keyLong", "previewScroll",
      "keyHuge", "keyHugeLetter", "codeScrollHuge"];
    const missing = rows.filter((name) => !(r.rows?.[name]?.n > 0));
    const steps = Object.values(r.tabSwitchSteps ?? {}).filter((s) => s?.n === 40).length;
    const unfinished = (r.errors ?? []).filter((e) => /did not finish|did not go live/.test(e));
    if (missing.length || steps !== 5 || !(r.tabSwitchParts?.done?.n > 0) || unfinished.length) {
      console.log("missing " + missing.join(" ") + "; switch steps " + steps + "; " + unfinished.join("; "));
      process.exit(1);
    }
  ' "$SCRATCH/$1/state/org.trelvik.Trelvik/speed-latest.json"
}
if problem=$(road_ok plain); then pass "speed check: every row of the typing road ran, with no update left unfinished"
else fail "speed check: the typing road: $problem"; fi
finish
