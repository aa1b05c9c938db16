# A sparse 200 GB file linked from a page inside a preview root: the self-test
# row that loads it finds it here, and the application's resident memory is
# watched from the row's start mark to its end mark, while the frame reads the
# file. It must stay within a few megabytes of where it was at the start.
source "$(dirname "$0")/lib.sh"
fresh_home
export ROW='a file far bigger than memory inside a root is answered from disk as it is read'
export TMPDIR="$SCRATCH/tmp"
mkdir -p "$TMPDIR/trelvik-big-file-fixture"
truncate -s 200G "$TMPDIR/trelvik-big-file-fixture/big.mp4" || { fail "no sparse file of 200 GB can be made here"; finish; }

watch_memory() {
  local mark="$XDG_STATE_HOME/org.trelvik.Trelvik/big-file-row.txt"
  "$TRELVIK" "--self-test=$ROW" >/dev/null 2>&1 &
  local pid=$! first=0 peak=0 rss waited=0 others others_peak=0 phase
  while kill -0 "$pid" 2>/dev/null && ((waited < 1200)); do
    rss=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null)
    phase=$(cat "$mark" 2>/dev/null)
    # From the row's start mark, just before the page asks for the file, to its end mark.
    if [[ -n $rss && $phase == started ]]; then
      ((first == 0)) && first=$rss
      ((rss > peak)) && peak=$rss
    fi
    # The web engine's own processes, for the record.
    others=0
    for child in $(pgrep -P "$pid"); do
      rss=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$child/status" 2>/dev/null)
      others=$((others + ${rss:-0}))
    done
    ((others > others_peak)) && others_peak=$others
    sleep 0.1
    waited=$((waited + 1))
  done
  kill "$pid" 2>/dev/null
  wait "$pid"
  echo "status=$? first=$first peak=$peak others=$others_peak"
}

STARTED=$(date +%s%3N)
result=$(in_display watch_memory 2>/dev/null | tail -1)
echo "$result"
[[ $result == status=0* ]] && pass "self-test with the big file: quit with status 0" || fail "self-test with the big file: $result"
node "$ROOT/tests/blackbox/report_rows.mjs" big-file "$XDG_STATE_HOME/org.trelvik.Trelvik/selftest-latest.json" "$STARTED" ||
  FAILED=1
first=$(sed -n 's/.*first=\([0-9]*\).*/\1/p' <<<"$result")
peak=$(sed -n 's/.*peak=\([0-9]*\).*/\1/p' <<<"$result")
grown=$(((peak - first) / 1024))
others=$(sed -n 's/.*others=\([0-9]*\).*/\1/p' <<<"$result")
echo "resident memory: $((first / 1024)) MB as the row began, peak $((peak / 1024)) MB; child processes at most $((others / 1024)) MB"
if ((first > 0 && grown < 16)); then
  pass "the 200 GB file was answered with the process growing by $grown MB"
else
  fail "the process grew by $grown MB while the 200 GB file was answered"
fi
finish
