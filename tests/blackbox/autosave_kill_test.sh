# Save Automatically cut short: the real binary reopens a project of two big
# files, the learner types, and the process is killed with SIGKILL at moments
# around the automatic save, many times. Every file on disk must always be its
# old bytes or a later version, never torn or empty.
source "$(dirname "$0")/lib.sh"
fresh_home

SITE="$SCRATCH/site"
mkdir -p "$SITE" "$XDG_CONFIG_HOME/org.trelvik.Trelvik"
# About 2 MB each, so a write takes a moment.
node -e '
  const fs = require("fs");
  const lines = (tag) => Array.from({ length: 40000 }, (_, i) => `<${tag}>line ${i} of a long page to save</${tag}>\n`).join("");
  fs.writeFileSync(process.argv[1] + "/a.html", "<!doctype html>\n<html>\n<body>\n" + lines("p") + "</body>\n</html>\n");
  fs.writeFileSync(process.argv[1] + "/b.html", "<!doctype html>\n<html>\n<body>\n" + lines("li") + "</body>\n</html>\n");
' "$SITE"
cp "$SITE/a.html" "$SCRATCH/a.base"
cp "$SITE/b.html" "$SCRATCH/b.base"
# Both tabs come back, a.html shown, with Save Automatically on.
cat > "$XDG_CONFIG_HOME/org.trelvik.Trelvik/prefs.json" <<JSON
{"autosave": true, "session": {"tabs": ["$SITE/b.html", "$SITE/a.html"], "active": "$SITE/a.html", "side": null}}
JSON

# One run: type a few letters at the start of a.html, then SIGKILL after $1 ms.
one_run() {
  "$TRELVIK" >/dev/null 2>&1 &
  local pid=$! win
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trelvik$' 2>/dev/null | head -1)
  if [[ -z $win ]]; then kill -KILL "$pid"; wait "$pid" 2>/dev/null; echo "not mapped"; return; fi
  # The editor takes the keys once the restored tab is shown.
  sleep 3
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool type --delay 20 "xxxx"
  sleep "$(awk -v ms="$KILL_MS" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  echo "killed"
}

# A file is whole when it is its base with letters typed at its start.
whole() {
  node -e '
    const fs = require("fs");
    const [file, base] = process.argv.slice(1);
    const got = fs.readFileSync(file, "latin1"), want = fs.readFileSync(base, "latin1");
    const typed = got.length - want.length;
    process.exit(typed >= 0 && got.endsWith(want) && /^x*$/.test(got.slice(0, typed)) ? 0 : 1);
  ' "$1" "$2"
}

torn=0
ran=0
# The last run waits long enough for the save to end even on a busy machine,
# so the typing reaches the disk at least once.
for ms in 1900 2000 2050 2100 2150 2200 2250 2300 2350 2400 2500 2600 2800 8000; do
  out=$(KILL_MS=$ms in_display one_run 2>/dev/null | tail -1)
  [[ $out == killed ]] || { fail "kill at ${ms} ms: $out"; continue; }
  ran=$((ran + 1))
  for f in a b; do
    whole "$SITE/$f.html" "$SCRATCH/$f.base" || { torn=$((torn + 1)); fail "kill at ${ms} ms left $f.html torn ($(stat -c %s "$SITE/$f.html") bytes)"; }
  done
done
if ((torn == 0 && ran > 0)); then pass "SIGKILL around Save Automatically, $ran times: every file is its old or a newer whole version"; fi

typed=$(head -c 64 "$SITE/a.html" | tr -cd 'x' | wc -c)
if ((typed > 0)); then pass "the typing reached the disk through Save Automatically ($typed letters)"; else fail "nothing typed ever reached the disk"; fi
if whole "$SITE/b.html" "$SCRATCH/b.base" && cmp -s "$SITE/b.html" "$SCRATCH/b.base"; then
  pass "the file nobody typed in was never written"
else
  fail "b.html changed"
fi
finish
