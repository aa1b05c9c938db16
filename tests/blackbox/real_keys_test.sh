# A learner's real keys: the application under Xvfb gets X key and pointer
# events (xdotool) while its key probe reports the editor's text and the page;
# every scenario compares the editor, the saved file and the live page with what
# the learner typed. REAL_KEYS_ONLY=word runs the scenarios whose name holds it.
source "$(dirname "$0")/lib.sh"
fresh_home

export SITE="$SCRATCH/site" TMPDIR="$SCRATCH/tmp" LOGS="$XDG_STATE_HOME/org.trelvik.Trelvik" REAL_KEYS_ONLY="${REAL_KEYS_ONLY:-}"
mkdir -p "$SITE" "$TMPDIR"

run_cases real_keys_cases.mjs
finish
