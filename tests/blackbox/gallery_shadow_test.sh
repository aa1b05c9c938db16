# The template gallery draws its shadow as a picture; the learner must see the shadow
# the engine itself would draw. A self-test row photographs the gallery with the
# picture and with the engine's own shadow in its place; every band round the box,
# where the shadow falls, must match in both photographs to within a few steps.
source "$(dirname "$0")/lib.sh"
fresh_home
export ROW="the gallery draws its shadow as a picture of the dialogs' own shadow"
LOGS="$XDG_STATE_HOME/org.trelvik.Trelvik"

run_row() { "$TRELVIK" "--self-test=$ROW" >/dev/null 2>&1; echo "status=$?"; }
result=$(in_display run_row 2>/dev/null | tail -1)
[[ $result == status=0 ]] && pass "self-test row: quit with status 0" || fail "self-test row: $result"
row=$(row_result "$LOGS" "$ROW")
[[ $row == ok ]] && pass "self-test row" || fail "self-test row: $row"

picture="$LOGS/gallery-shadow-picture.png" engine="$LOGS/gallery-shadow-engine.png"
if [[ ! -s $picture || ! -s $engine || ! -s $LOGS/gallery-shadow.txt ]]; then
  fail "no photographs of the gallery"
  finish
fi
read -r left top right bottom <"$LOGS/gallery-shadow.txt"
node "$ROOT/tests/blackbox/shadow_bands.mjs" "$picture" "$engine" "$left" "$top" "$right" "$bottom" || FAILED=1
finish
