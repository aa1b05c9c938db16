# The fuzzing build (clang, TRELVIK_FUZZ=ON): every fuzzer and every library
# it reaches into is compiled, and every fuzzer linked, with both
# AddressSanitizer and UndefinedBehaviorSanitizer, and undefined behaviour ends
# the run instead of being reported and passed over. Then every fuzzer is built
# and run a fixed number of times over its seed corpus: a crash, a sanitizer's
# report or a fuzzer without seeds fails. The long runs are scripts/fuzz.
source "$(dirname "$0")/lib.sh"
SCRATCH=$(mktemp -d /tmp/trelvik-fuzzbuild-XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
command -v clang++ >/dev/null || { fail "clang++ is missing: scripts/install-deps installs it"; finish; }

if ! CC=clang CXX=clang++ cmake -S "$ROOT" -B "$SCRATCH" -G Ninja -DTRELVIK_FUZZ=ON >"$SCRATCH/configure.log" 2>&1; then
  fail "the fuzzing build does not configure: $(tail -5 "$SCRATCH/configure.log")"
  finish
fi

node - "$SCRATCH" "$ROOT" <<'JS'
const { execFileSync } = require('node:child_process');
const { readFileSync } = require('node:fs');
const [build, root] = process.argv.slice(2);
const sanitizers = (command) => {
  const found = command.match(/-fsanitize=\S+/g) ?? [];
  return new Set(found.flatMap((flag) => flag.slice('-fsanitize='.length).split(',')));
};
const fuzzed = (file) => /\/(core\/src|src\/main|src\/preview|core\/fuzzing|src\/fuzzing)\//.test(file);
let bad = 0;
const say = (ok, text) => { console.log((ok ? 'PASS ' : 'FAIL ') + text); if (!ok) bad++; };

const compiled = JSON.parse(readFileSync(build + '/compile_commands.json', 'utf8'))
  .filter((c) => fuzzed(c.file) && !c.file.includes('_gtk.cpp') && !c.file.endsWith('/main.cpp') && !c.file.includes('/tests/'));
const missing = compiled.filter((c) => {
  const s = sanitizers(c.command);
  return !s.has('address') || !s.has('undefined') || !c.command.includes('-fno-sanitize-recover=undefined');
});
say(compiled.length > 0 && missing.length === 0,
  `fuzzing build: ${compiled.length} sources compiled with address and undefined sanitizers` +
    (missing.length ? `; without: ${missing.slice(0, 3).map((c) => c.file.replace(root + '/', '')).join(', ')}` : ''));

const targets = execFileSync('ninja', ['-C', build, '-t', 'targets', 'all'], { encoding: 'utf8' })
  .split('\n').map((line) => line.split(':')[0]).filter((t) => /^[a-z_]+_fuzz$/.test(t) && !t.startsWith('cmake_'));
const unlinked = targets.filter((t) => {
  const commands = execFileSync('ninja', ['-C', build, '-t', 'commands', t], { encoding: 'utf8' }).trim().split('\n');
  const s = sanitizers(commands.at(-1));
  return !s.has('fuzzer') || !s.has('address') || !s.has('undefined');
});
say(targets.length > 0 && unlinked.length === 0,
  `fuzzing build: ${targets.length} fuzzers linked with the fuzzer, address and undefined sanitizers` +
    (unlinked.length ? `; without: ${unlinked.join(', ')}` : ''));
process.exit(bad ? 1 : 0);
JS
[[ $? -eq 0 ]] || FAILED=1

RUNS=20000
mapfile -t fuzzers < <(ninja -C "$SCRATCH" -t targets all | cut -d: -f1 | grep -E '^[a-z_]+_fuzz$' | grep -v '^cmake_' | sort -u)
# Seeds kept for a fuzzer that is no more would quietly test nothing.
for seeds in "$ROOT"/core/fuzzing/seeds/* "$ROOT"/src/fuzzing/seeds/*; do
  [[ -d $seeds ]] || continue
  [[ " ${fuzzers[*]} " == *" $(basename "$seeds") "* ]] || fail "seeds ${seeds#"$ROOT"/} belong to no fuzzer"
done
if ! ninja -C "$SCRATCH" "${fuzzers[@]}" >"$SCRATCH/build.log" 2>&1; then
  fail "the fuzzers do not build: $(grep -m3 -E 'error|FAILED' "$SCRATCH/build.log")"
  finish
fi
for name in "${fuzzers[@]}"; do
  source_file=$(find "$ROOT/core/fuzzing" "$ROOT/src/fuzzing" -maxdepth 1 -name "$name.cpp" | head -1)
  seeds=$(dirname "$source_file")/seeds/$name
  count=$(find "$seeds" -type f 2>/dev/null | wc -l)
  if ((count == 0)); then
    fail "fuzzer $name has no seeds in ${seeds#"$ROOT"/}"
    continue
  fi
  # New inputs go to a scratch corpus first in line; the seeds stay as committed.
  mkdir -p "$SCRATCH/corpus/$name"
  log="$SCRATCH/$name.log"
  if timeout 300 "$SCRATCH/bin/$name" -runs=$RUNS -seed=1 -artifact_prefix="$SCRATCH/crash-$name-" \
    "$SCRATCH/corpus/$name" "$seeds" >"$log" 2>&1; then
    pass "fuzzer $name: its $count seeds and $RUNS runs, no crash"
  else
    fail "fuzzer $name: $(grep -m1 -E 'ERROR|runtime error|deadly|Timeout|out-of-memory' "$log" || tail -1 "$log")"
    grep -E '^ +#[0-5] |^SUMMARY|^artifact_prefix' "$log" | head -8 | sed 's/^/    | /'
  fi
done
finish
