# A sparse 200 GB file linked from a page inside a preview root: the self-test
# row that loads it finds it here, and the application's memory is watched from
# the row's start mark to its end mark, while the frame reads the file. It must
# stay within a few megabytes of where it was at the start.
#
# Watched is the memory that holds data: anonymous and shared pages, and any
# pages of a mapping of the big file itself. Reading the file into memory, all
# at once or bit by bit ahead of the frame, grows the first; mapping it grows
# the last. The pages of the program and its libraries are left out: they
# are file pages the kernel drops under memory pressure and reads back when
# the code runs again, tens of megabytes on a loaded machine with no byte
# allocated.
source "$(dirname "$0")/lib.sh"
fresh_home
export ROW='a file far bigger than memory inside a root is answered from disk as it is read'
export TMPDIR="$SCRATCH/tmp"
mkdir -p "$TMPDIR/trelvik-big-file-fixture"
truncate -s 200G "$TMPDIR/trelvik-big-file-fixture/big.mp4" || { fail "no sparse file of 200 GB can be made here"; finish; }

watch_memory() {
  # Data pages of a process in kB: RssAnon + RssShmem + the resident pages of big.mp4's mappings.
  data_kb() {
    local anon shmem mapped
    read -r anon shmem < <(awk '/^RssAnon:/ {a = $2} /^RssShmem:/ {s = $2} END {print a + 0, s + 0}' "/proc/$1/status" 2>/dev/null)
    mapped=$(awk '/^[0-9a-f]+-[0-9a-f]+ / {big = ($NF ~ /big\.mp4$/)} big && /^Rss:/ {s += $2} END {print s + 0}' "/proc/$1/smaps" 2>/dev/null)
    [[ -n $anon && -n $mapped ]] && ((anon > 0)) && echo $((anon + shmem + mapped))
  }
  local mark="$XDG_STATE_HOME/org.trelvik.Trelvik/big-file-row.txt"
  "$TRELVIK" "--self-test=$ROW" >/dev/null 2>&1 &
  local pid=$! first=0 peak=0 data rss rss_first=0 rss_peak=0 waited=0 others others_peak=0 phase
  while kill -0 "$pid" 2>/dev/null && ((waited < 1200)); do
    data=$(data_kb "$pid")
    rss=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null)
    phase=$(cat "$mark" 2>/dev/null)
    # From the row's start mark, just before the page asks for the file, to its end mark.
    if [[ -n $data && -n $rss && $phase == started ]]; then
      ((first == 0)) && first=$data rss_first=$rss
      ((data > peak)) && peak=$data
      ((rss > rss_peak)) && rss_peak=$rss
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
  echo "status=$? first=$first peak=$peak rss_first=$rss_first rss_peak=$rss_peak others=$others_peak"
}

STARTED=$(date +%s%3N)
result=$(in_display watch_memory 2>/dev/null | tail -1)
echo "$result"
[[ $result == status=0* ]] && pass "self-test with the big file: quit with status 0" || fail "self-test with the big file: $result"
node "$ROOT/tests/blackbox/report_rows.mjs" big-file "$XDG_STATE_HOME/org.trelvik.Trelvik/selftest-latest.json" "$STARTED" ||
  FAILED=1
field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<" $result"; }
first=$(field first)
peak=$(field peak)
grown=$(((peak - first) / 1024))
echo "data pages: $((first / 1024)) MB as the row began, peak $((peak / 1024)) MB;" \
  "whole resident size $(($(field rss_first) / 1024)) MB, peak $(($(field rss_peak) / 1024)) MB;" \
  "child processes at most $(($(field others) / 1024)) MB"
if ((first > 0 && grown < 16)); then
  pass "the 200 GB file was answered with the process's data growing by $grown MB"
else
  fail "the process's data grew by $grown MB while the 200 GB file was answered"
fi
finish
