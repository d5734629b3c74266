#!/usr/bin/env bash
# Plays Stage1_1 in a window on a virtual display and keeps the last frame:
#   tools/play_stage1_1_xvfb.sh keys  docs/screenshots/stage1_1_finish.png   (arrow keys and Z to the flag)
#   tools/play_stage1_1_xvfb.sh mouse docs/screenshots/stage1_1_start.png    (the mouse holds the touch button "right")
# Needs xvfb-run and xdotool; the build in build/default.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-keys}
shot=$(realpath -m "${2:-/tmp/stage1_1_$mode.png}")
data=$(mktemp -d)
frames=250
[ "$mode" = mouse ] && frames=75
export mode shot data frames
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
./build/default/game/torvik --level 1 --data-dir "$data" --frames "$frames" --screenshot "$shot" &
P=$!
sleep 1.5
W=$(xdotool search --sync --onlyvisible --name . | head -1)
xdotool windowactivate --sync "$W" 2>/dev/null || true
xdotool windowfocus "$W"
if [ "$mode" = keys ]; then
  xdotool keydown Right; sleep 1.0; xdotool keydown z; sleep 0.5; xdotool keyup z; sleep 2.5; xdotool keyup Right
else
  xdotool mousemove --window "$W" 250 620 mousedown 1; sleep 3; xdotool mouseup 1
fi
wait $P'
rm -rf "$data"
