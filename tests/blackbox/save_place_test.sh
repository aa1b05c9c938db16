# The place a first save offers is a folder that is there: the desktop's
# documents folder, as user-dirs.dirs names it in the learner's language,
# and the home folder where the desktop names none and ~/Documents is missing.
source "$(dirname "$0")/lib.sh"
fresh_home

ROW="the first Save offers a place that is there, in a home without Documents too"

# run_row NAME: the row in its own folders; prints its result line.
run_row() {
  "$TRELVIK" "--self-test=$ROW" >/dev/null 2>&1
  node -e '
    const r = require(process.argv[1]);
    const row = r.results.find((x) => x.name === process.argv[2]);
    console.log(!row ? "missing" : row.ok ? "ok" : "failed: " + row.error);
  ' "$XDG_STATE_HOME/org.trelvik.Trelvik/selftest-latest.json" "$ROW" 2>/dev/null || echo "no report"
}

run() { ROW=$ROW in_display run_row 2>/dev/null | tail -1; }

# A home without a Documents folder, and a desktop that names none.
out=$(run)
if [[ $out == ok ]]; then pass "a home without Documents: the home folder is offered"; else fail "a home without Documents: $out"; fi

# The desktop names the documents folder in another language; there is no
# home folder to fall back to, so only the desktop's folder can pass.
rm -rf "$XDG_STATE_HOME/org.trelvik.Trelvik"
mkdir -p "$SCRATCH/Dokumente"
echo "XDG_DOCUMENTS_DIR=\"$SCRATCH/Dokumente\"" > "$XDG_CONFIG_HOME/user-dirs.dirs"
out=$(HOME="$SCRATCH/no-home" run)
if [[ $out == ok ]]; then pass "the desktop's documents folder is offered"; else fail "the desktop's documents folder: $out"; fi
finish
