# The Tab key and Shift+Tab go round the whole window under real X keys
# (xdotool under Xvfb) and never stop in the side's panel behind the other,
# with Help in front and with My page in front.
source "$(dirname "$0")/lib.sh"
fresh_home

export SITE="$SCRATCH/site" LOGS="$XDG_STATE_HOME/org.trelvik.Trelvik"
mkdir -p "$SITE"

run_cases side_focus_cases.mjs
finish
