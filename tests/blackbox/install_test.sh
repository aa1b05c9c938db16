# An installed copy: `cmake --install` into a temporary prefix puts the binary, the gallery,
# the launcher entry and the icon in the standard layout, and the installed binary, started
# from another folder, finds its own gallery: it lists every template and opens them.
source "$(dirname "$0")/lib.sh"
fresh_home

PREFIX="$SCRATCH/prefix"
if cmake --install "$ROOT/build" --prefix "$PREFIX" >"$SCRATCH/install.log" 2>&1; then
  pass "cmake --install into a temporary prefix"
else
  fail "cmake --install: $(tail -3 "$SCRATCH/install.log")"
fi

for file in bin/trelvik share/trelvik/gallery/templates.json share/applications/org.trelvik.Trelvik.desktop \
  share/icons/hicolor/{16x16,48x48,256x256}/apps/org.trelvik.Trelvik.png; do
  if [[ -s $PREFIX/$file ]]; then pass "installed $file"; else fail "not installed: $file"; fi
done
templates=$(node -e 'console.log(require(process.argv[1]).length)' "$PREFIX/share/trelvik/gallery/templates.json" 2>/dev/null)
thumbs=$(ls "$PREFIX/share/trelvik/gallery/thumbs" 2>/dev/null | wc -l)
previews=$(ls "$PREFIX/share/trelvik/gallery/previews" 2>/dev/null | wc -l)
if [[ -n $templates && $thumbs -eq $templates && $previews -eq $templates ]]; then
  pass "installed gallery: $templates templates, each with a thumbnail and a preview"
else
  fail "installed gallery: ${templates:-no} templates, $thumbs thumbnails, $previews previews"
fi
entry_exec=$(sed -n 's/^Exec=//p' "$PREFIX/share/applications/org.trelvik.Trelvik.desktop")
if [[ $entry_exec == "\"$PREFIX/bin/trelvik\" %F" ]]; then pass "the entry starts the installed binary"; else fail "Exec=$entry_exec"; fi

# run_installed FILTER: the installed binary, started from /, runs the self-test rows named by FILTER.
run_installed() {
  local dir="$SCRATCH/run$1"
  mkdir -p "$dir/home" "$dir/config" "$dir/state"
  (
    cd / && HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" \
      TRELVIK="$PREFIX/bin/trelvik" FILTER="$2" in_display installed
  ) >"$dir/out.log" 2>&1
  REPORT="$dir/state/org.trelvik.Trelvik/selftest-latest.json"
  OUT="$dir/out.log"
}
installed() { timeout 300 "$TRELVIK" "--self-test=$FILTER"; }

# Row 46 lists every template the installed gallery holds and opens each one, with its
# pictures. A run that wrote no report at all is tried once more, with its output kept.
FILTER_ROW="every template opens"
run_installed 1 "$FILTER_ROW"
if [[ ! -s $REPORT ]]; then
  echo "no report from the first run: $(tail -3 "$OUT" | tr '\n' ' ')"
  run_installed 2 "$FILTER_ROW"
fi
summary=$(node -e '
  const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const bad = r.results.filter((row) => !row.ok);
  console.log(r.results.length && !bad.length ? "ok " + r.results.map((row) => row.name).join("; ")
    : "bad " + (bad.map((row) => row.name + ": " + row.error).join("; ") || "no rows"));
' "$REPORT" 2>&1 | tail -1)
if [[ $summary == ok* ]]; then
  pass "installed copy, started from /: ${summary#ok }"
else
  fail "installed copy: ${summary#bad } $(tail -3 "$OUT" | tr '\n' ' ')"
fi
finish
